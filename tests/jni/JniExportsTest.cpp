// The game's exported callbacks, called by Java: the test host's Host class loads the game's
// library as the activity does (here the test program holds it, linked in and exported) and
// calls the native methods of AdProvider, SnsAdapter and Rovav. A call reaches the game only
// when the exported name matches the Java method, so the game's state proves the names.

#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/ConfigManager.h"
#include "app/Rovav.h"
#include "host/jni/JniHost.h"
#include "net/AccountManager.h"
#include "platform/scene/Scene.h"
#include "shop/IapManager.h"
#include "tests/harness/GameStores.h"
#include "tests/harness/TestHarness.h"
#include "tests/jni/TestJvm.h"
#include "ui/WaitingDialog.h"

// Marks the game's library as linked into this program: System.loadLibrary("lumo_jni") then
// resolves the native methods among the program's own exported symbols.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_lumo_jni(JavaVM*, void*) {
    return JNI_VERSION_1_8;
}

namespace {

class JniExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(javaVm(), nullptr) << "no JVM";
        harness_ = std::make_unique<pftest::TestHarness>();
        resetGameStores();
        host_ = std::make_unique<JniHost>(javaVm());
        Rovav::setHost(host_.get());
        JNIEnv* e = env();
        hostClass_ = e->FindClass("com/zuvozad/rovav/Host");
        ASSERT_NE(hostClass_, nullptr);
        e->CallStaticVoidMethod(hostClass_, e->GetStaticMethodID(hostClass_, "loadGame", "()V"));
        ASSERT_FALSE(e->ExceptionCheck()) << "the game's library was not found";
        takeCalls();
    }
    void TearDown() override {
        EXPECT_FALSE(env()->ExceptionCheck()) << "an exception was left pending";
        env()->ExceptionClear();
        Rovav::setHost(nullptr);
        if (hostClass_) env()->DeleteLocalRef(hostClass_);
        harness_.reset();
        resetGameStores();
    }

    // Java plays the steps ("finish", "close", "share:N", "isAdEnabled"); the queries' answers.
    std::string play(const std::string& script) {
        JNIEnv* e = env();
        jmethodID m = e->GetStaticMethodID(hostClass_, "play", "(Ljava/lang/String;)Ljava/lang/String;");
        jstring arg = e->NewStringUTF(script.c_str());
        auto answer = static_cast<jstring>(e->CallStaticObjectMethod(hostClass_, m, arg));
        e->DeleteLocalRef(arg);
        if (e->ExceptionCheck()) {
            e->ExceptionDescribe();
            e->ExceptionClear();
            ADD_FAILURE() << "Java threw while playing " << script;
            return "";
        }
        std::string out = JniHost::toUtf8(e, answer);
        e->DeleteLocalRef(answer);
        return out;
    }

    std::unique_ptr<pftest::TestHarness> harness_;
    std::unique_ptr<JniHost> host_;
    jclass hostClass_ = nullptr;
};

}  // namespace

TEST_F(JniExportsTest, ARewardVideoPaysOnceWhateverOrderTheHostCallsBackIn) {
    struct Case {
        const char* script;
        int paid;
    };
    const Case cases[] = {
        {"finish,close", 8},       {"finish,finish,close", 8}, {"close", 0},
        {"finish,close,close", 8}, {"close,finish,close", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const int before = IapManager::getInstance()->getCoins();
        AdManager::getInstance()->showRewardAd(kAdUnitReward);
        play(c.script);
        EXPECT_EQ(IapManager::getInstance()->getCoins() - before, c.paid);
        EXPECT_FALSE(AdManager::getInstance()->isRewardVideoShowing());
        // The video is asked of the Java host, and a paid one is reported to its analytics.
        std::vector<std::string> expected{"showAd 2"};
        if (c.paid) expected.insert(expected.end(), {"onEvent rewardHint", "bonus 8.0|2"});
        EXPECT_EQ(takeCalls(), expected);
    }
    // A finish and a close that follow no request pay nothing.
    const int before = IapManager::getInstance()->getCoins();
    play("finish,close");
    EXPECT_EQ(IapManager::getInstance()->getCoins(), before);
}

TEST_F(JniExportsTest, TheHostAsksWhetherAdsAreOnAndASharePaysNothingWhileShareRewardsAreOff) {
    EXPECT_EQ(play("isAdEnabled"), "true");
    const int before = IapManager::getInstance()->getCoins();
    play("share:5,share:1");
    EXPECT_EQ(IapManager::getInstance()->getCoins(), before);
    EXPECT_EQ(AdManager::getInstance()->getLeftHelpToday(), AdManager::kMaxPaidSharesPerDay);
}

TEST_F(JniExportsTest, TheHostReadsTheRemoteConfigurationWithItsDefaults) {
    // "\u6d4b\u8bd5" and an emoji outside the BMP travel as UTF-8 into Java's UTF-16.
    ASSERT_TRUE(ConfigManager::getInstance()->saveValue(
        R"({"adi": 5, "splash": 7.9, "word": "\u6d4b\u8bd5\ud83d\ude00", "empty": "", "list": [1]})"));
    EXPECT_EQ(play("int:adi,int:splash,int:missing,int:word,int:list"), "5;7;0;0;0;");
    EXPECT_EQ(play("string:word,string:missing,string:empty,string:adi"), "[27979, 35797, 128512];[];[];[];");
}

TEST_F(JniExportsTest, TheHostsSignInCallbacksReachTheAccountManager) {
    harness_->runScene(pf::Scene::create());
    // A QQ sign-in (platform 5) is taken, with its strings as UTF-8; another platform's is not.
    play("login:1:wechat-id:tok:Wei");
    EXPECT_EQ(AccountManager::getInstance()->getUser().openId, "");
    play("login:5:qq-open-1:qq-token:Ann");
    EXPECT_EQ(AccountManager::getInstance()->getUser().openId, "qq-open-1");
    EXPECT_EQ(AccountManager::getInstance()->getUser().name, "Ann");
    EXPECT_TRUE(WaitingDialog::isShowing()) << "the login request is out";
    // A null name arrives as "".
    play("login:5:qq-open-2:qq-token:-");
    EXPECT_EQ(AccountManager::getInstance()->getUser().openId, "qq-open-2");
    EXPECT_EQ(AccountManager::getInstance()->getUser().name, "");
    harness_->clearLog();
    play("loginFailed");
    EXPECT_FALSE(WaitingDialog::isShowing());
    EXPECT_TRUE(harness_->logContains("toast:")) << "a failure is told in a toast";
    EXPECT_FALSE(AccountManager::getInstance()->isLoggedIn());
    AccountManager::getInstance()->loadUser();
}
