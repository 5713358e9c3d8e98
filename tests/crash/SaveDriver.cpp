/*
 * Launches the game on folder_ and turns each saving action into lines that tell a reader which
 * values the disk may hold if the process dies at that point. run() sets everything up and then
 * picks actions one at a time. Each action works out the coming value, announces it, makes the
 * game call, and then reports what the game's own getters return. Announcing after the call would
 * leave a moment when the disk holds a value nobody was told about. The actions share random_, so
 * adding or removing a draw shifts every later choice for the same seed.
 */
#include "tests/crash/SaveDriver.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "app/SecureSettings.h"
#include "app/Settings.h"
#include "game/LevelManager.h"
#include "platform/core/Director.h"
#include "platform/io/FileUtils.h"
#include "qa/Autoplay.h"
#include "shop/IapManager.h"
#include "shop/SkinManager.h"
#include "tests/harness/GameStores.h"
#include "tests/harness/RecordingHost.h"
#include "tests/harness/TestHarness.h"

namespace {

// Lines carry JSON after the name, so a flag must be written as a bare true or false.
std::string boolJson(bool b) {
    return b ? "true" : "false";
}

}  // namespace

SaveDriver::SaveDriver(std::string writableFolder, uint32_t seed, int outFd)
    : folder_(std::move(writableFolder)), random_(seed), out_(outFd) {}

void SaveDriver::say(const std::string& line) const {
    // One write per line, so a line is in the pipe whole or not at all when the kill comes.
    const std::string text = line + "\n";
    // A pipe may accept only part of the text, so the loop resumes at the first unsent byte. A
    // signal that interrupts the call is retried, while any other error drops the rest of the line
    // silently.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(out_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

void SaveDriver::sayValue(const char* verb, const std::string& name, const std::string& json) const {
    say(std::string(verb) + " " + name + " " + json);
}

void SaveDriver::run(Mode mode) {
    pftest::HarnessOptions options;
    options.frameSize = pf::Size(1080, 1920);
    options.designSize = AppDelegate::designResolutionFor(1080, 1920);
    // This takes the first draw from random_, so the game's seed and the sequence of actions both
    // follow from the one constructor seed.
    options.seed = static_cast<uint32_t>(random_());
    pftest::TestHarness harness(options);
    // The harness's own scratch folder is not used: the game saves into the crash test's.
    pf::FileUtils* files = pf::FileUtils::getInstance();
    files->removeDirectory(harness.tempRoot());
    // The folder has to be set before the launch below, or the game would start on the harness's
    // folder instead.
    files->setWritablePath(folder_);
    RecordingHost host;
    Rovav::setHost(&host);
    resetGameStores();
    LevelManager::getInstance()->loadLevels();

    // One step runs after the launch before "ready" is sent, so a reader that waits for it knows
    // the start-up calls have returned.
    AppDelegate app;
    app.applicationDidFinishLaunching();
    harness.step();
    say("ready");
    if (mode == Mode::LegacyHints) {
        // The raw counter is read before getCoins(), which is also why this mode returns ahead of
        // reportLoaded(). With 5 hints the announced balance is 5 * 8 = 40 coins.
        const int hints = SecureSettings::getInt("hints", 0);
        sayValue("maybe", "sp.c", std::to_string(hints * 8));
        sayValue("saved", "sp.c", std::to_string(IapManager::getInstance()->getCoins()));
        say("end");
        // The host lives on this stack frame, so the global pointer to it is cleared before
        // returning. The endless loop further down never returns and needs no such step.
        Rovav::setHost(nullptr);
        return;
    }
    reportLoaded();
    if (mode == Mode::LoadOnly) {
        say("end");
        Rovav::setHost(nullptr);
        return;
    }
    for (;;) {
        // Ten equal outcomes set the weights: earning and sound get two each, the three other shop
        // actions one each, the senior pack one, and the default takes 8 and 9 for the regular
        // pack.
        switch (std::uniform_int_distribution<int>(0, 9)(random_)) {
            case 0:
            case 1:
                earnCoins();
                break;
            case 2:
                spendCoins();
                break;
            case 3:
                buySkin();
                break;
            case 4:
                chooseSkin();
                break;
            case 5:
            case 6:
                switchSound();
                break;
            case 7:
                playLevel(true);
                break;
            default:
                playLevel(false);
                break;
        }
    }
}

void SaveDriver::reportLoaded() {
    IapManager* iap = IapManager::getInstance();
    LevelManager* levels = LevelManager::getInstance();
    sayValue("loaded", "sp.c", std::to_string(iap->getCoins()));
    sayValue("loaded", "settings.unlock", std::to_string(levels->getNumOfFinishedLevels(false)));
    sayValue("loaded", "settings.sensiorUnlock", std::to_string(levels->getNumOfFinishedLevels(true)));
    sayValue("loaded", "settings.skin", std::to_string(SkinManager::getInstance()->getSkinIndex()));
    sayValue("loaded", "UserDefault.sound", boolJson(Settings::isSoundOn()));
    // Best times are reported for finished regular levels alone, and a time of zero or less is
    // left out as no record.
    for (int i = 0; i < levels->getNumOfFinishedLevels(false); ++i)
        if (levels->getBestTime(i) > 0)
            sayValue("loaded", "states." + std::to_string(i), std::to_string(levels->getBestTime(i)));
}

void SaveDriver::earnCoins() {
    IapManager* iap = IapManager::getInstance();
    // With 50 coins and a draw of 30, the announcement is 80, addCoins receives 80 - 50 = 30, and
    // the balance is read again for the final line.
    const int after = iap->getCoins() + std::uniform_int_distribution<int>(1, 200)(random_);
    sayValue("maybe", "sp.c", std::to_string(after));
    iap->addCoins(after - iap->getCoins(), false);
    sayValue("saved", "sp.c", std::to_string(iap->getCoins()));
}

void SaveDriver::spendCoins() {
    IapManager* iap = IapManager::getInstance();
    const int n = std::uniform_int_distribution<int>(1, 40)(random_);
    // Returning before the announcement keeps the output free of a write that will not be tried. A
    // balance equal to n passes and goes down to 0.
    if (iap->getCoins() < n) return;
    sayValue("maybe", "sp.c", std::to_string(iap->getCoins() - n));
    iap->useCoins(n);
    sayValue("saved", "sp.c", std::to_string(iap->getCoins()));
}

void SaveDriver::buySkin() {
    IapManager* iap = IapManager::getInstance();
    // Skin 0 is never drawn here, though chooseSkin() can pick it.
    const int skin = std::uniform_int_distribution<int>(1, SkinManager::kNumOfSkins - 1)(random_);
    if (!iap->isSkinLocked(skin) || iap->getCoins() < IapManager::kSkinPrice) return;
    const std::string owned = "sp.s_" + std::to_string(skin);
    // One purchase changes two members, so both are announced before the single call. A kill
    // during it may leave either one old or new, and each is judged by its own name.
    sayValue("maybe", "sp.c", std::to_string(iap->getCoins() - IapManager::kSkinPrice));
    sayValue("maybe", owned, "true");
    iap->buySkin(skin);
    sayValue("saved", "sp.c", std::to_string(iap->getCoins()));
    // Ownership is asked for again after the call, so a purchase that did not go through is
    // reported as false.
    sayValue("saved", owned, boolJson(!iap->isSkinLocked(skin)));
}

void SaveDriver::chooseSkin() {
    SkinManager* skins = SkinManager::getInstance();
    const int skin = std::uniform_int_distribution<int>(0, SkinManager::kNumOfSkins - 1)(random_);
    // Choosing the current skin would change nothing, so it is skipped.
    if (skin == skins->getSkinIndex()) return;
    sayValue("maybe", "settings.skin", std::to_string(skin));
    skins->useSkin(skin);
    // The value is read from the settings store, not from SkinManager, so the line reflects what
    // was stored under "skin".
    sayValue("saved", "settings.skin", std::to_string(SecureSettings::getInt("skin", 0)));
}

void SaveDriver::switchSound() {
    // Flipping the present state makes every call a real change of value.
    const bool on = !Settings::isSoundOn();
    sayValue("maybe", "UserDefault.sound", boolJson(on));
    Settings::setSoundOn(on);
    sayValue("saved", "UserDefault.sound", boolJson(Settings::isSoundOn()));
}

void SaveDriver::playLevel(bool senior) {
    LevelManager* levels = LevelManager::getInstance();
    IapManager* iap = IapManager::getInstance();
    // An empty pack has no level to play, and the random range 0 to count - 1 below would be
    // invalid.
    const int count = levels->getNumOfLevels(senior);
    if (count == 0) return;
    const int opened = levels->getNumOfFinishedLevels(senior);
    // The next level while there is one, then any level again (a record may improve).
    const int index = opened < count ? opened : std::uniform_int_distribution<int>(0, count - 1)(random_);
    const std::string pack = senior ? "settings.sensiorLvl" : "settings.curLvl";
    sayValue("maybe", "sp.c", std::to_string(iap->getCoins() + 2));  // a perfect solve's bonus
    // The play scene makes its level current at start, the solve the one after it.
    sayValue("maybe", pack, std::to_string(index));
    // The last level has no successor, so the index is capped. In a pack of 10, level 3 announces
    // 3 and 4, while level 9 announces 9 twice.
    sayValue("maybe", pack, std::to_string(std::min(index + 1, count - 1)));
    // Autoplay advances the game through this callback, one main loop pass per frame, and is given
    // the same frame time so both count time alike.
    Autoplay autoplay([] { pf::Director::getInstance()->mainLoop(pftest::TestHarness::kFrameDt); },
                      pftest::TestHarness::kFrameDt);
    const Autoplay::Result result = autoplay.playLevel(senior, index);
    // Coins and current level are reported even after a failed attempt, which withdraws the
    // guesses announced above.
    sayValue("saved", "sp.c", std::to_string(iap->getCoins()));
    sayValue("saved", pack, std::to_string(levels->getCurrentLevel(senior)));
    if (!result.solved) return;
    const std::string key = std::to_string(index);
    if (senior) {
        // Replaying an old level proves only a lower bound: level 2 gives at least 3, even when 10
        // are finished.
        sayValue("atleast", "settings.sensiorUnlock", std::to_string(index + 1));
        // The stored record may be better than this attempt but not worse, so the step count
        // serves as an upper bound.
        sayValue("atmost", "steps." + key, std::to_string(result.steps));
        if (levels->isPerfect(index)) sayValue("atleast", "steps.p" + key, "true");
    } else {
        sayValue("atleast", "settings.unlock", std::to_string(index + 1));
        sayValue("atmost", "states." + key, std::to_string(levels->getBestTime(index)));
    }
}
