/*
 * Turns a text number and the device language into a displayable string, and picks the matching
 * sheet of worded pictures. The rows are loaded into three maps, one for each script, on the first
 * lookup, and stay constant afterwards. STR() asks the platform for the language and passes the
 * answer to Strings::choose(), which tries the columns in order of preference through
 * Strings::find(). Returned references and pointers lead into the static table or to a static
 * empty string, so callers may keep them while the program runs.
 */
#include "ui/Strings.h"

#include <map>

#include "app/Rovav.h"
#include "platform/core/Application.h"

namespace {

// A text that does not exist in a script has no entry in that map, rather than an empty string;
// the fallback in choose() depends on this difference.
struct Table {
    std::map<kString, std::string> en, cn, tw;
};

// One row: English, Simplified, Traditional (null = no text in that script).
void row(Table& t, int id, const char* en, const char* cn, const char* tw) {
    // Rows are given as plain numbers because some, such as 66, have no name in kString. The
    // largest enumerator is 128, so the enum can hold 0 to 255; a row numbered higher would need a
    // larger enumerator or a fixed underlying type first.
    const kString k = static_cast<kString>(id);
    // English is required in each row: assigning a null pointer to a std::string is undefined
    // behaviour. A number used twice would silently keep the later texts.
    t.en[k] = en;
    if (cn) t.cn[k] = cn;
    if (tw) t.tw[k] = tw;
}

// The order of the rows has no effect, since the number is the key. A row's printf placeholders
// must agree in type and order across its columns, because to_string() passes the same arguments
// whichever language is chosen.
void fill(Table& t) {
    row(t, 0, "SETTING", "设置", "設置");
    row(t, 1, "HOW TO PLAY", "玩法说明", "玩法說明");
    row(t, 2, "ABOUT", "关于", "關於");
    row(t, 3, "CONTACT US", "联系我们", "聯繫我們");
    row(t, 4, "SOUND", "音效", "音效");
    row(t, 5, "MUSIC", "音乐", "音樂");
    row(t, 6, "RATE", "评分", "評分");
    row(t, 7, "CLOSE", "关闭", "關閉");
    row(t, 8, "WOULD YOU LIKE GIVE US 5 STARS?", "喜欢的话给我们5星好评吧?", "喜歡的話給我們5星好評吧?");
    row(t, 9, "YES, OF COURSE", "当然好", "當然好");
    row(t, 10, "LOGIN", "登录", "登錄");
    row(t, 11, "Login by QQ to save your game progress! We won't collect any personal information",
        "绑定账号，你的进度就可以保存了！我们不会抓取或者使用您的任何隐私信息",
        "綁定賬號，您的進度就可以保存了！我們不會抓取或者使用您的任何隱私信息");
    row(t, 12, "ARE YOU SURE TO QUIT THIS LEVEL?", "你确定要退出本关吗?", "你確定要退出本關嗎?");
    row(t, 13, "NO", "我再试试", "我再試試");
    row(t, 14, "QUIT", "放弃本关", "放棄本關");
    row(t, 16, "Ask for help", "求助", "求助");
    // Only the remaining count is filled in. The reward of 8 is plain text in all three columns,
    // so a different reward means editing each of them.
    row(t, 17, "You have %d chance(s) to win 8 coins today", "分享送8Lumo币（今日还有%d次机会）",
        "分享送8Lumo幣（今日還有%d次機會）");
    row(t, 19, "YOU HAVE %d COINS", "您还有%d个Lumo币", "您還有%d個Lumo幣");
    row(t, 20, "LUMO", "Lumo", "Lumo");
    row(t, 21, "Move the block in the arrow direction", "按照提示移动木块，最终让小红鱼脱出困境",
        "按照提示移動木塊，最終讓小紅魚脫出困境");
    row(t, 22, "Blocks can only move in its direction", "木块只能沿着自己的方向移动",
        "木塊只能沿著自己的方向移動");
    row(t, 23, "LET'S START!", "让我们开始旅程吧!", "讓我們開始旅程吧!");
    row(t, 24, "PERFECT MOVES", "完美步数", "完美步數");
    row(t, 25, "YOUR MOVES", "你的步数", "你的步數");
    row(t, 26, "MAX MOVES", "最多步数", "最多步數");
    row(t, 27, "%d MOVES", "%d步", "%d步");
    row(t, 28, "ARE YOU SURE TO QUIT?", "你确定要退出吗?", "你確定要退出嗎?");
    row(t, 29, "GIVE US 5 STARS", "给我们5星好评", "給我們5星好評");
    // English repeats "QUIT" from row 14 and "NO" from row 13, but the Chinese texts differ: one
    // pair speaks of leaving the level, the other of leaving the game. Merging the rows would lose
    // that.
    row(t, 30, "QUIT", "退出游戏", "退出遊戲");
    row(t, 31, "NO", "再玩会儿", "再玩會兒");
    row(t, 32, "CLICK HERE TO CHANGE SKIN", "点击这里可以更换皮肤和小鱼哦", "點擊這裡可以更換皮膚和小魚哦");
    row(t, 33, "Try again", "自己玩", "自己玩");
    row(t, 34, "Next stage", "下一关", "下一關");
    row(t, 37, "Classic", "经典", "經典");
    row(t, 38, "Purchased", "已购买", "已購買");
    row(t, 39, "YOU HAVE", "您拥有", "您擁有");
    row(t, 40, "YOU GOT IT!", "已成功购入！", "已成功購入！");
    row(t, 43, "COINS", "Lumo币", "Lumo幣");
    row(t, 44, "SKIN", "绚丽主题", "絢麗主題");
    row(t, 45, "FISH", "五彩鱼衣", "五彩魚衣");
    row(t, 47, "WATCH VIDEO", "看视频免费获取", "看視頻免費獲取");
    row(t, 48, "GET", "获取", "獲取");
    row(t, 49, "FREE", "免费", "免費");
    row(t, 50, "Not enough coins", "身上Lumo币不够啊", "身上Lumo幣不夠啊");
    row(t, 52, "OK", "确定", "確定");
    row(t, 53, "Now you can try", "恭喜你获得试用机会", "恭喜你獲得試用機會");
    row(t, 54, "TRY", "试用", "試用");
    row(t, 55, "Only %d coins to permanently own", "仅需%dLumo币即可拥有", "僅需%dLumo幣即可擁有");
    row(t, 56, "More Fishes", "更多小鱼", "更多小魚");
    row(t, 57, "BUY", "购买", "購買");
    row(t, 58, "Use", "立即使用", "立即試用");
    row(t, 59, "Set Wallpaper", "设为壁纸", "設為壁紙");
    row(t, 60, "Logout", "登出", "登出");
    row(t, 61, "Do you really want to logout?", "你确定要登出当前账号吗?", "你確定要登出當前賬號嗎?");
    row(t, 62, "Logout", "登出", "登出");
    row(t, 63, "Please check your network and try later", "亲，网络不给力啊！", "親，網路不給力啊！");
    row(t, 64, "OUR GAMES", "我们的游戏", "我們的遊戲");
    row(t, 70, "DOWNLOAD", "下载", "下載");
    row(t, 76, "Your coins could not be saved. Please try again", "Lumo币保存失败，请稍后再试",
        "Lumo幣保存失敗，請稍後再試");
    // A purchase whose save failed: nothing was bought and nothing was paid.
    row(t, 80, "Could not save the purchase. Your coins are kept.", "购买没能保存，Lumo币没有扣除",
        "購買沒能保存，Lumo幣沒有扣除");
    // Keyboard play: the play scene's key legend and the question before starting again.
    row(t, 110, "Arrow along the block: slide it", "顺着方块的方向键：滑动", "順著方塊的方向鍵：滑動");
    row(t, 111, "Arrow across it, Tab: next block", "横着的方向键、Tab：换方块", "橫著的方向鍵、Tab：換方塊");
    row(t, 112, "R: start again", "R：重新开始", "R：重新開始");
    row(t, 113, "H: hint", "H：提示", "H：提示");
    row(t, 114, "Z or Ctrl+Z: undo", "Z 或 Ctrl+Z：撤销", "Z 或 Ctrl+Z：撤銷");
    row(t, 115, "Esc: back", "Esc：返回", "Esc：返回");
    row(t, 116, "START THIS LEVEL AGAIN?", "要重新开始本关吗?", "要重新開始本關嗎?");
    row(t, 117, "START AGAIN", "重新开始", "重新開始");
    row(t, 118, "KEEP PLAYING", "继续玩", "繼續玩");
    // The desktop host's lines on screen: where a shared picture went, and what became of a
    // link or mail address. The path or address follows each text.
    row(t, 119, "Picture saved: ", "图片已保存：", "圖片已保存：");
    row(t, 120, "The picture could not be saved", "图片没能保存", "圖片沒能保存");
    // The line break at the end puts the address that is appended on a line of its own.
    row(t, 121, "Opened in your browser:\n", "已在浏览器中打开：\n", "已在瀏覽器中打開：\n");
    row(t, 122, "No browser could open\n", "没有浏览器能打开：\n", "沒有瀏覽器能打開：\n");
    row(t, 123, "Would open in your browser:\n", "将在浏览器中打开：\n", "將在瀏覽器中打開：\n");
    row(t, 124, "Not a web address:\n", "不是网址：\n", "不是網址：\n");
    row(t, 125, "Writing in your mail program to\n", "正在邮件程序中写信给：\n", "正在郵件程式中寫信給：\n");
    row(t, 126, "No mail program could open\n", "没有邮件程序能打开：\n", "沒有郵件程式能打開：\n");
    row(t, 127, "Would write in your mail program to\n", "将在邮件程序中写信给：\n",
        "將在郵件程式中寫信給：\n");
    row(t, 128, "Not a mail address:\n", "不是邮箱地址：\n", "不是郵箱地址：\n");
    // The maker's other games: titles, then download links (store pages in English, the
    // maker's own pages in Chinese). English and Simplified only.
    row(t, 65, "Kovo Tangram", "七巧科沃", nullptr);
    // Only the ends of this run, 65 and 69, are named in kString, so the titles between are found
    // by counting up from 65. The five numbers must stay consecutive and in the same order as the
    // links: title 66 belongs to link 72, always 6 higher.
    row(t, 66, "Pipe Garden", "水管花园", nullptr);
    row(t, 67, "Color Drops", "彩色水滴", nullptr);
    row(t, 68, "Star Hop", "星星跳跳", nullptr);
    row(t, 69, "Word Tiles", "汉字方块", nullptr);
    // With no Traditional entry, a Traditional Chinese device gets the Simplified column's address
    // here, not the English one.
    row(t, 71, "https://play.google.com/store/apps/details?id=com.zuvozad.kovo",
        "https://www.zuvozad.com/kovo/", nullptr);
    row(t, 72, "https://play.google.com/store/apps/details?id=com.zuvozad.pipe",
        "https://www.zuvozad.com/pipe/", nullptr);
    row(t, 73, "https://play.google.com/store/apps/details?id=com.zuvozad.drops",
        "https://www.zuvozad.com/drops/", nullptr);
    row(t, 74, "https://play.google.com/store/apps/details?id=com.zuvozad.starhop",
        "https://www.zuvozad.com/starhop/", nullptr);
    row(t, 75, "https://play.google.com/store/apps/details?id=com.zuvozad.tiles",
        "https://www.zuvozad.com/tiles/", nullptr);
}

const Table& table() {
    // The table is built inside the initialiser of a const static, so filling happens once and
    // nothing can alter it later. That is what keeps pointers into its maps valid.
    static const Table t = [] {
        Table filled;
        fill(filled);
        return filled;
    }();
    return t;
}

}  // namespace

// Looks in one column only and does no fallback, so a caller can tell a missing translation from a
// present one. The pointer belongs to the table and must not be freed.
const std::string* Strings::find(kString id, Script script) {
    const Table& t = table();
    const std::map<kString, std::string>& m =
        script == kEnglish ? t.en : (script == kSimplified ? t.cn : t.tw);
    // find() is used because operator[] would insert an empty text for an unknown number, and does
    // not compile on a const map.
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

// For number 65 on a Traditional device, the Traditional column has nothing, so the Simplified
// title is returned. For number 20 the Traditional text is found at once. Number 15 has no row, so
// each column fails and the result is empty. traditional has no effect unless chinese is set.
const std::string& Strings::choose(kString id, bool chinese, bool traditional) {
    // Static because the function returns a reference; a local string would be gone by the time
    // the caller read it.
    static const std::string empty;
    if (chinese) {
        if (traditional) {
            if (const std::string* s = find(id, kTraditional)) return *s;
        }
        if (const std::string* s = find(id, kSimplified)) return *s;
    }
    // Reached for other languages and for Chinese without a Chinese text. As row() always stores
    // English, null here means that the number has no row at all.
    const std::string* s = find(id, kEnglish);
    return s ? *s : empty;
}

// The platform is asked on each call and the answer is not kept, so texts already placed in labels
// are not updated from here if the language changes.
bool isChineseVersion() {
    return pf::Application::getCurrentLanguage() == pf::LanguageType::CHINESE;
}

// Returns string literals, which need no freeing.
const char* languageSheet() {
    if (!isChineseVersion()) return "res/en.plist";
    return Rovav::isTraditionalChinese() ? "res/tw.plist" : "res/cn.plist";
}

const std::string& STR(kString id) {
    const bool chinese = isChineseVersion();
    // The script is queried only when the language is Chinese, so for other languages traditional
    // is simply false.
    return Strings::choose(id, chinese, chinese && Rovav::isTraditionalChinese());
}
