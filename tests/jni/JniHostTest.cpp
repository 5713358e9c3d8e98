// The JNI host against a real JVM: small Java classes of this folder play the Java host's
// Rovav and Stats classes and record every call they receive. A call arrives only when the
// method's name and signature match exactly, so the records prove both.

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "app/Rovav.h"
#include "app/Stats.h"
#include "host/jni/JniHost.h"
#include "tests/jni/TestJvm.h"

namespace {

// The fish lies outside the 16-bit range: Java holds it as two chars, and JNI's modified UTF-8
// spells it in other bytes than the four here. Text with it survives the trip only if the host
// converts real UTF-8.
const char* const kChinese = "静坐Lumo，观鱼游 \xF0\x9F\x90\x9F";  // with U+1F41F, a fish

// The tests share one JVM and one Java recorder, so each starts by emptying the recorder and ends
// by checking that no exception stays behind for the next.
class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Checked before takeCalls(), which works through this JVM; a fatal failure here also
        // keeps the test body from running.
        ASSERT_NE(javaVm(), nullptr) << "no JVM";
        takeCalls();
    }
    // With an exception pending, most JNI calls are not allowed, so one left here would upset
    // whatever test runs next.
    void TearDown() override { EXPECT_FALSE(env()->ExceptionCheck()) << "an exception was left pending"; }
};

}  // namespace

// The answers expected here are fixed by the Java classes, and the records must come in the order
// of the calls: a call added above needs its entry at the same place in the list.
TEST_F(JniHostTest, EveryRovavMethodIsCalledWithItsSignatureAndArguments) {
    JniHost host(javaVm());
    EXPECT_TRUE(host.isAdEnabled(2));
    EXPECT_FALSE(host.isAdEnabled(0));
    EXPECT_TRUE(host.isAdReady(2));
    EXPECT_FALSE(host.isAdReady(1));
    host.showAd(1);
    host.rateApp();
    host.exit();
    host.loginQQ();
    EXPECT_TRUE(host.supportLogin());
    EXPECT_TRUE(host.isTraditionalChinese());
    host.sendMail("hi@zuvozad.com", "LUMO");
    host.openLink("http://zuvozad.com/?a=1&b=2");
    host.setWallpaper("night.jpg", "/data/imgCache/abc");
    // The ids are deliberately out of numeric order, so a host that sorted them would fail.
    EXPECT_EQ(host.getSharePlatforms(), (std::vector<int>{5, 1, 6}));
    host.share(6, "/data/lumo.jpg", "LUMO", kChinese, "http://zuvozad.com/lumo");
    // 93600.5 has an exact float value, so Java prints it back without stray digits.
    host.scheduleNotification(kChinese, 93600.5f);
    EXPECT_EQ(host.getModel(), "Pixel 测试 \xF0\x9F\x98\x80");
    EXPECT_EQ(host.getOsVersion(), "14");
    EXPECT_EQ(host.getPackage(), "com.zuvozad.lumo");
    EXPECT_EQ(host.getVersion(), "2.1.0");
    EXPECT_EQ(host.getBuild(), "210");
    EXPECT_EQ(host.getChannel(), "Google");
    EXPECT_EQ(host.getIdfa(), "idfa-42");

    const std::vector<std::string> expected = {
        "isAdEnabled 2",
        "isAdEnabled 0",
        "isAdReady 2",
        "isAdReady 1",
        "showAd 1",
        "rateApp",
        "exit",
        "loginQQ",
        "supportLogin",
        "isTraditionalChinese",
        "sendMail hi@zuvozad.com|LUMO",
        "openLink http://zuvozad.com/?a=1&b=2",
        "setWallpaper night.jpg|/data/imgCache/abc",
        "getSharePlatforms",
        std::string("share 6|/data/lumo.jpg|LUMO|") + kChinese + "|http://zuvozad.com/lumo",
        std::string("scheduleNotification ") + kChinese + "|93600.5",
        "getModel",
        "getOsVersion",
        "getPackage",
        "getVersion",
        "getBuild",
        "getChannel",
        "getIdfa"};
    // Comparing the whole list also catches a call made twice or one that was not asked for.
    EXPECT_EQ(takeCalls(), expected);
}

TEST_F(JniHostTest, EveryStatsMethodIsCalledWithItsSignatureAndArguments) {
    JniHost host(javaVm());
    host.onEvent("endTry_buy");
    host.use("hint", 1, 8);
    host.buy("skin", 1, 160);
    host.bonus(8, 2);
    host.setUserLevel(37);
    // The prices and the bonus amount go in as whole numbers but are recorded as 8.0 and 160.0,
    // which shows that Java takes them as floating point, while the counts stay integers.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"onEvent endTry_buy", "use hint|1|8.0",
                                                     "buy skin|1|160.0", "bonus 8.0|2", "setUserLevel 37"}));
}

TEST_F(JniHostTest, TheGameReachesJavaThroughRovavAndStats) {
    JniHost host(javaVm());
    // One setHost serves both classes: the Stats calls below reach this host too.
    Rovav::setHost(&host);
    EXPECT_EQ(Rovav::getChannel(), "Google");
    Stats::buy("fish", 80);
    Stats::bonus(8, Stats::kBonusRewardVideo);
    Rovav::logOut();  // needs nothing of the host
    // The host lives on this test's stack, so the static pointer is cleared before it goes out of
    // scope.
    Rovav::setHost(nullptr);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"getChannel", "buy fish|1|80.0", "bonus 8.0|2"}));
}

TEST_F(JniHostTest, MissingMethodsFallBack) {
    // A host class with the wrong signatures, throwing and null-answering methods, and no Stats.
    JniHost partial(javaVm(), "com/zuvozad/partial/Rovav", "com/zuvozad/partial/Stats");
    // A host without any of the classes.
    JniHost none(javaVm(), "com/zuvozad/none/Rovav", "com/zuvozad/none/Stats");
    // Both hosts must give the same neutral answers: false, an empty list or an empty string, with
    // the void calls simply returning.
    for (JniHost* host : {&partial, &none}) {
        EXPECT_FALSE(host->isAdEnabled(2));
        EXPECT_FALSE(host->isAdReady(2));
        EXPECT_FALSE(host->supportLogin());
        EXPECT_FALSE(host->isTraditionalChinese());
        EXPECT_TRUE(host->getSharePlatforms().empty());
        EXPECT_EQ(host->getChannel(), "");
        EXPECT_EQ(host->getModel(), "");
        EXPECT_EQ(host->getVersion(), "");
        host->showAd(2);
        host->rateApp();
        host->share(1, "a", "b", "c", "d");
        host->scheduleNotification("x", 1);
        host->onEvent("e");
        host->buy("skin", 1, 160);
        host->bonus(1, 3);
        host->setUserLevel(2);
        // Checked inside the loop, so the second host starts with nothing pending from the first.
        EXPECT_FALSE(env()->ExceptionCheck());
    }
    EXPECT_TRUE(takeCalls().empty()) << "the full host's classes were not called";
}

TEST_F(JniHostTest, AThreadNotYetAttachedIsAttached) {
    JniHost host(javaVm());
    std::string version;
    // A thread started from C++ has no JNIEnv of its own, so getVersion() must attach it before it
    // can call Java.
    std::thread worker([&] {
        version = host.getVersion();
        // JNI requires a natively attached thread to detach before it ends.
        javaVm()->DetachCurrentThread();
    });
    // The worker writes version by reference, so it is read only after the join.
    worker.join();
    EXPECT_EQ(version, "2.1.0");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"getVersion"});
}

TEST_F(JniHostTest, InvalidUtf8BecomesReplacementCharacters) {
    JniHost host(javaVm());
    // The four bytes are a, FF, b, C3. FF occurs nowhere in UTF-8, and C3 opens a two-byte
    // sequence that the end cuts off. The literal is split because b is a hex digit and would be
    // read as part of the escape.
    host.openLink(
        std::string("a\xFF"
                    "b\xC3",
                    4));
    // Each bad byte becomes one U+FFFD, EF BF BD in UTF-8, and the letters around it stay.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"openLink a\xEF\xBF\xBD"
                                                    "b\xEF\xBF\xBD"});
}
