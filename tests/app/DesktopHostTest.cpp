/*
 * Checks DesktopHost from its settings down to what the player sees. Plain tests pass flags, JSON
 * and environment variables to its parsers and read the resulting Config; the fixture tests build
 * a host from a Config, call it directly or through Rovav, and compare recorded callbacks, toast
 * lines and written files. Results that the host holds back arrive when backend_.step runs a
 * frame, so a test steps before it looks for them. Rovav's current host and the log hook are
 * shared by the whole process, so a test that installs its own local ones replaces them before it
 * returns.
 */
#include <cstdlib>
#include <ctime>

#include "app/Rovav.h"
#include "app/Stats.h"
#include "host/desktop/DesktopAdOverlay.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopLoginOverlay.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/nodes/Label.h"
#include "platform/scene/Scene.h"
#include "tests/harness/AppTestEnv.h"

using DesktopHostTest = AppTest;

// Ten arguments go in: nine are consumed into the Config and --autoplay, which the host does not
// know, comes back in rest so that another parser can take it. An unknown flag is therefore not an
// error here, while a known flag with a bad value is.
TEST(DesktopHostArgs, FlagsSetTheConfigAndTheRestIsReturned) {
    DesktopHost::Config c;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(DesktopHost::parseArgs(
        {"--channel=VIVO", "--autoplay", "--language=zh-Hant", "--traditional", "--share=3,4", "--ads=off",
         "--login=off", "--reward=close", "--version=3.2", "--keys=off"},
        c, rest, error))
        << error;
    EXPECT_EQ(c.channel, "VIVO");
    EXPECT_EQ(c.language, "zh-Hant");
    EXPECT_TRUE(c.traditionalChinese);
    // The comma-separated list becomes integers in the order given, so "3,4" gives {3, 4}.
    EXPECT_EQ(c.sharePlatforms, (std::vector<int>{3, 4}));
    EXPECT_FALSE(c.adsEnabled);
    EXPECT_FALSE(c.supportLogin);
    // "close" makes the simulated reward video end without its reward, which is stored as
    // rewardCompletes being false.
    EXPECT_FALSE(c.rewardCompletes);
    EXPECT_FALSE(c.keyboard) << "--keys=off plays as a phone does";
    EXPECT_TRUE(DesktopHost::Config().keyboard) << "the desktop has a keyboard by default";
    EXPECT_EQ(c.version, "3.2");
    EXPECT_EQ(rest, std::vector<std::string>{"--autoplay"});

    // Each flag is known but its value is not accepted, so parseArgs returns false. In "1,9" the
    // single bad entry fails the whole list, and a settings file that cannot be read is an error
    // rather than a silent fall back to defaults.
    for (const char* bad :
         {"--share=1,9", "--ads=maybe", "--keys=maybe", "--reward=skip", "--host-config=/nonexistent"}) {
        // A fresh Config and rest for each case keep one failed parse from affecting the next.
        DesktopHost::Config d;
        std::vector<std::string> r;
        EXPECT_FALSE(DesktopHost::parseArgs({bad}, d, r, error)) << bad;
    }
}

// Keys missing from the JSON keep their defaults and unknown keys are skipped, so a settings file
// needs to name only what it changes.
TEST(DesktopHostArgs, SettingsFile) {
    DesktopHost::Config c;
    std::string error;
    ASSERT_TRUE(DesktopHost::parseConfigText(
        R"({"channel": "Google", "sharePlatforms": [3], "adsReady": false, "unknown": 1})", c, error));
    EXPECT_EQ(c.channel, "Google");
    EXPECT_EQ(c.sharePlatforms, std::vector<int>{3});
    EXPECT_FALSE(c.adsReady);
    // Being ready and being enabled are separate settings: adsReady set to false leaves adsEnabled
    // at its default of true.
    EXPECT_TRUE(c.adsEnabled);
    // The top level must be an object and the platform list must hold numbers; otherwise the parse
    // returns false.
    EXPECT_FALSE(DesktopHost::parseConfigText("[1]", c, error));
    EXPECT_FALSE(DesktopHost::parseConfigText(R"({"sharePlatforms": ["x"]})", c, error));
}

// Three requests are made in one frame and none may call back from inside its own call. A single
// step then delivers all the results in the order of the requests, with the ad's finish before its
// close.
TEST_F(DesktopHostTest, SimulatedRewardVideoLoginAndShareCallBackAfterTheFrame) {
    DesktopHost::Config c;
    c.channel = "OPPO";
    c.picturesDir = writable_ + "Pictures";
    c.qqUser = "Desktop Player";
    // The picture has to exist before the share, because a share whose file cannot be copied
    // reports no success and "share 5" would be missing below.
    writeFile("lumo.jpg", "picture");
    DesktopHost host(c);
    // Rovav now forwards to this local host, so the calls below take the same route as the game's
    // own calls.
    Rovav::setHost(&host);
    std::vector<std::string> events;
    DesktopHost::Callbacks cb;
    cb.onRewardAdFinish = [&] { events.push_back("finish"); };
    cb.onRewardAdClose = [&] { events.push_back("close"); };
    cb.onLoggedIn = [&](int p, const std::string& id, const std::string&, const std::string&,
                        const std::string&) { events.push_back("login " + std::to_string(p) + " " + id); };
    cb.onShareSuccess = [&](int p) { events.push_back("share " + std::to_string(p)); };
    host.setCallbacks(cb);

    EXPECT_EQ(Rovav::getChannel(), "OPPO");
    EXPECT_TRUE(Rovav::isAdReady(2));
    Rovav::showAd(2);
    Rovav::loginQQ();
    Rovav::share(5, writable_ + "lumo.jpg", "LUMO", "text", "http://x");
    EXPECT_TRUE(events.empty()) << "results arrive on a later frame, as from the Java host";
    backend_.step(0.016f);
    // The QQ login reports platform 5 and an id derived from the configured user name, so the
    // expected id is computed with openIdFor instead of being written out. The share reports the
    // platform number it was given, here also 5.
    EXPECT_EQ(events,
              (std::vector<std::string>{"finish", "close",
                                        "login 5 " + DesktopHost::openIdFor("Desktop Player"), "share 5"}));
    EXPECT_EQ(host.lastAdShown(), 2);
    Stats::onEvent("x");  // logged only
    // The local host is destroyed when the test ends, so Rovav is pointed back at the fixture's
    // host first.
    Rovav::setHost(&host_);
}

// With no host set, questions are answered with false or an empty value, and requests are dropped.
TEST_F(DesktopHostTest, RovavWithoutAHostAnswersNothing) {
    Rovav::setHost(nullptr);
    EXPECT_FALSE(Rovav::isAdEnabled(2));
    EXPECT_FALSE(Rovav::supportLogin());
    EXPECT_FALSE(Rovav::hasKeyboard());
    EXPECT_EQ(Rovav::getChannel(), "");
    EXPECT_TRUE(Rovav::getSharePlatforms().empty());
    // These two calls return nothing to compare; the test passes if they come back without
    // touching the null host.
    Rovav::showAd(1);
    Stats::buy("skin", 160);
}

// Stats adds arguments that its callers never pass. The fixture's host records each call as text,
// which shows both the added values and their order.
TEST_F(DesktopHostTest, StatsForwardWithTheirFixedArguments) {
    Stats::use("hint", 8);
    Stats::buy("fish", 80);
    Stats::bonus(8, Stats::kBonusShare);
    Stats::setUserLevel(12);
    Stats::onEvent("endTry_buy");
    // use and buy insert a count of 1 between the name and the price, so use("hint", 8) arrives as
    // use(hint, 1, 8). The bonus source kBonusShare arrives as the number 3.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"use(hint, 1, 8)", "buy(fish, 1, 80)", "bonus(8, 3)",
                                                     "setUserLevel(12)", "onEvent(endTry_buy)"}));
}

// The three ad units are indexed 0 for launch, 1 for interstitial and 2 for reward video. Each
// flag takes one word that settles both whether the unit is enabled and whether it is ready.
TEST(DesktopHostArgs, EachAdUnitIsEnabledAndReadyOnItsOwn) {
    DesktopHost::Config c;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(DesktopHost::parseArgs({"--launch-ad=off", "--interstitial=unready", "--reward-video=ready",
                                        "--ad-seconds=1.5", "--reward-seconds=4", "--ad-overlays=off"},
                                       c, rest, error))
        << error;
    DesktopHost host(c);
    // A unit that is off is not ready either, while an unready one stays enabled. That gives off
    // as false and false, unready as true and false, and ready as true and true.
    const bool enabled[3] = {false, true, true}, ready[3] = {false, false, true};
    for (int unit = 0; unit < 3; ++unit) {
        EXPECT_EQ(host.isAdEnabled(unit), enabled[unit]) << unit;
        EXPECT_EQ(host.isAdReady(unit), ready[unit]) << unit;
    }
    EXPECT_FLOAT_EQ(c.adSeconds, 1.5f);
    EXPECT_FLOAT_EQ(c.rewardSeconds, 4);
    EXPECT_FALSE(c.adOverlays);
    // An unknown word, a negative duration and a duration that is not a number are each refused.
    for (const char* bad : {"--launch-ad=maybe", "--ad-seconds=-1", "--reward-seconds=x"}) {
        DesktopHost::Config d;
        std::vector<std::string> r;
        EXPECT_FALSE(DesktopHost::parseArgs({bad}, d, r, error)) << bad;
    }
    DesktopHost::Config f;
    // The settings file uses the same words as the flags, written as strings. "unready" clears
    // only unitReady[2] and leaves unitEnabled[2] at its default.
    ASSERT_TRUE(DesktopHost::parseConfigText(
        R"({"rewardVideo": "unready", "launchAd": "off", "rewardSeconds": 2, "adOverlays": false})", f,
        error));
    EXPECT_FALSE(f.unitReady[2]);
    EXPECT_TRUE(f.unitEnabled[2]);
    EXPECT_FALSE(f.unitEnabled[0]);
    EXPECT_FLOAT_EQ(f.rewardSeconds, 2);
    // A JSON boolean is not accepted for an ad unit, since it could not tell unready from off.
    EXPECT_FALSE(DesktopHost::parseConfigText(R"({"interstitial": true})", f, error));
}

// With a scene running, an ad becomes a child node of that scene and lives on frame time. The
// callbacks then depend on how the overlay is closed, not just on the next frame.
TEST_F(DesktopHostTest, AdsAreOverlaysAboveTheRunningScene) {
    pf::Director* director = pf::Director::getInstance();
    // The overlay lookup below reads the running scene's children, so a scene has to be running
    // before the first showAd.
    director->runWithScene(pf::Scene::create());
    backend_.step(0.016f);
    DesktopHost::Config c;
    c.adSeconds = 1;
    c.rewardSeconds = 2;
    DesktopHost host(c);
    std::vector<std::string> events;
    DesktopHost::Callbacks cb;
    cb.onRewardAdFinish = [&] { events.push_back("finish"); };
    cb.onRewardAdClose = [&] { events.push_back("close"); };
    host.setCallbacks(cb);
    // Finds the ad overlay on the running scene and counts one that is closed but still attached
    // as none. The cast on the last return is needed because a bare nullptr would give the lambda
    // a second, different return type.
    auto overlay = [director] {
        for (pf::Node* n : director->getRunningScene()->getChildren())
            if (auto* o = dynamic_cast<DesktopAdOverlay*>(n)) return o->isClosed() ? nullptr : o;
        return static_cast<DesktopAdOverlay*>(nullptr);
    };
    // Advances time in frames of 0.1 s, so run(1.2f) takes about twelve steps. Limits are tested
    // with some margin because the float sum is not exact.
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) backend_.step(0.1f);
    };

    // The interstitial closes by itself.
    host.showAd(1);
    ASSERT_NE(overlay(), nullptr);
    // adSeconds is 1, so 1.2 s is past the end without any click.
    run(1.2f);
    EXPECT_EQ(overlay(), nullptr);

    // A reward video watched to the end: finish at its end, close when clicked (or 2 s later).
    host.showAd(2);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_NE(overlay()->getCloseButton(), nullptr);
    overlay()->click(pf::Vec2(10, 10));  // not on the close button: it goes on
    run(1.0f);
    EXPECT_TRUE(events.empty());
    // One of the two seconds has passed, so the countdown shows about one second left and no event
    // has been sent yet.
    EXPECT_NE(overlay()->getCountdownLabel()->getString().find("reward in 1"), std::string::npos);
    run(1.2f);
    EXPECT_EQ(events, std::vector<std::string>{"finish"});
    // The same point that was ignored while the video ran now closes it, because the reward has
    // been given. The close is reported inside click itself, with no frame in between.
    overlay()->click(pf::Vec2(10, 10));
    EXPECT_EQ(events, (std::vector<std::string>{"finish", "close"}));

    // Closed early through its close button: only the close.
    events.clear();
    host.showAd(2);
    run(0.5f);
    DesktopAdOverlay* o = overlay();
    ASSERT_NE(o, nullptr);
    // click takes world coordinates, while the button's position is relative to the overlay, so it
    // is converted first. At 0.5 s of 2 the video is unfinished and the reward is lost.
    o->click(o->convertToWorldSpace(o->getCloseButton()->getPosition()));
    EXPECT_EQ(events, std::vector<std::string>{"close"});
    run(0.2f);

    // Clicked away as a player would (the autoplay's solve does so): the interstitial
    // anywhere, an unfinished reward video on its close button.
    events.clear();
    // The return value tells whether the screen was already free of ads: true when nothing was
    // open, false when something had to be closed. A caller can repeat the call until it gets
    // true.
    EXPECT_TRUE(DesktopAdOverlay::closeAll()) << "none open";
    host.showAd(1);
    host.showAd(2);
    run(0.5f);
    EXPECT_FALSE(DesktopAdOverlay::closeAll()) << "two were open";
    EXPECT_EQ(overlay(), nullptr);
    // Two overlays were closed but only one event arrives: the interstitial has no reward
    // callbacks, and the unfinished video reports its close without a finish.
    EXPECT_EQ(events, std::vector<std::string>{"close"});
    EXPECT_TRUE(DesktopAdOverlay::closeAll());
    run(0.2f);
    // The scene goes while the local host and the event list its callbacks write to still exist.
    director->reset();
    Rovav::setHost(&host_);
}

// A share puts a copy of the picture in the pictures folder, named by the local date and
// time and unique within a second, says where in a toast, and reports success as the Java
// host would (the ad policy's share reward); a picture that cannot be copied reports nothing.
TEST_F(DesktopHostTest, ShareCopiesThePictureIntoThePicturesFolderByDateAndTime) {
    // The file name uses local time, so the zone is fixed to UTC to make the expected names the
    // same on every machine. tzset makes the C library read the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    DesktopHost::Config c;
    c.picturesDir = writable_ + "shots/lumo";  // made when missing
    DesktopHost host(c);
    Rovav::setHost(&host);
    std::vector<int> reported;
    DesktopHost::Callbacks cb;
    cb.onShareSuccess = [&](int p) { reported.push_back(p); };
    host.setCallbacks(cb);
    pf::Director::getInstance()->runWithScene(pf::Scene::create());
    backend_.step(0.016f);
    std::vector<std::string> toasts;
    // Toasts are read from the log instead of the screen. rfind with position 0 is a starts-with
    // test, and substr(6) drops the "toast:" prefix.
    pf::setLogHook([&](const std::string& line) {
        if (line.rfind("toast:", 0) == 0) toasts.push_back(line.substr(6));
    });

    writeFile("lumo.jpg", "first");
    Rovav::share(1, writable_ + "lumo.jpg", "LUMO", "", "");
    // The source is overwritten before any frame has run. The first copy must still read "first",
    // so the picture has to be copied during share itself and not when its result is delivered.
    writeFile("lumo.jpg", "second");
    Rovav::share(4, writable_ + "lumo.jpg", "LUMO", "", "https://x");
    backend_.step(0.016f);
    // kNow is 2023-11-14 22:13:20 UTC; the two shares fall in the same second.
    const std::string first = "shots/lumo/lumo-2023-11-14-221320.jpg";
    // The second share finds the name for that second already taken and gets "-2" before the
    // extension, so the earlier picture is not overwritten.
    const std::string second = "shots/lumo/lumo-2023-11-14-221320-2.jpg";
    EXPECT_EQ(readFile(first), "first");
    EXPECT_EQ(readFile(second), "second");
    EXPECT_EQ(host.lastSharedPicture(), writable_ + second);
    EXPECT_EQ(reported, (std::vector<int>{1, 4}));
    EXPECT_EQ(toasts, (std::vector<std::string>{"Picture saved: " + writable_ + first,
                                                "Picture saved: " + writable_ + second}));

    // A missing picture is not delivered and reports nothing.
    reported.clear();
    Rovav::share(2, writable_ + "gone.jpg", "LUMO", "", "");
    backend_.step(0.016f);
    EXPECT_TRUE(reported.empty());
    // A failed share leaves the last shared picture at the last one that was really saved.
    EXPECT_EQ(host.lastSharedPicture(), writable_ + second);
    EXPECT_EQ(toasts.back(), "The picture could not be saved");
    // The hook refers to the local toasts vector, so it must be removed before that vector is
    // destroyed.
    pf::setLogHook(nullptr);
    Rovav::setHost(&host_);
    unsetenv("TZ");
    tzset();
}

// The host's lines on screen follow the device's language and script: a share saved and not
// saved, and a link or mail address opened, not opened and refused, each with its address.
TEST_F(DesktopHostTest, ItsLinesOnScreenAreInThePlayersLanguage) {
    // One row for each language. Texts that end in a line break or colon are followed by an
    // address or a path, while notSaved stands alone.
    const struct {
        const char* language;
        bool traditional;
        const char* saved;
        const char* notSaved;
        const char* opened;
        const char* noBrowser;
        const char* wouldOpen;
        const char* notWeb;
        const char* writing;
        const char* noMail;
        const char* wouldWrite;
        const char* notMail;
    } languages[] = {
        {"en", false, "Picture saved: ", "The picture could not be saved", "Opened in your browser:\n",
         "No browser could open\n", "Would open in your browser:\n", "Not a web address:\n",
         "Writing in your mail program to\n", "No mail program could open\n",
         "Would write in your mail program to\n", "Not a mail address:\n"},
        {"zh-Hans", false, "图片已保存：", "图片没能保存", "已在浏览器中打开：\n", "没有浏览器能打开：\n",
         "将在浏览器中打开：\n", "不是网址：\n", "正在邮件程序中写信给：\n", "没有邮件程序能打开：\n",
         "将在邮件程序中写信给：\n", "不是邮箱地址：\n"},
        {"zh-Hant", true, "圖片已保存：", "圖片沒能保存", "已在瀏覽器中打開：\n", "沒有瀏覽器能打開：\n",
         "將在瀏覽器中打開：\n", "不是網址：\n", "正在郵件程式中寫信給：\n", "沒有郵件程式能打開：\n",
         "將在郵件程式中寫信給：\n", "不是郵箱地址：\n"},
    };
    pf::Director::getInstance()->runWithScene(pf::Scene::create());
    backend_.step(0.016f);
    std::vector<std::string> toasts;
    pf::setLogHook([&](const std::string& line) {
        if (line.rfind("toast:", 0) == 0) toasts.push_back(line.substr(6));
    });
    writeFile("lumo.jpg", "picture");
    const std::string web = "https://x.test/";
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        DesktopHost::Config c;
        c.language = l.language;
        c.traditionalChinese = l.traditional;
        c.picturesDir = writable_ + "Pictures";
        DesktopHost host(c);
        // The language is applied before any line is produced, so each pass of the loop shows the
        // texts of its own row.
        host.applyLanguage();
        Rovav::setHost(&host);
        toasts.clear();

        Rovav::share(1, writable_ + "lumo.jpg", "LUMO", "", "");
        Rovav::share(1, writable_ + "gone.jpg", "LUMO", "", "");
        // The launcher holds works by reference, so changing the variable later switches the same
        // launcher from success to failure.
        bool works = true;
        host.setLinkLauncher([&works](const std::string&) { return works; });
        host.openLink(web);
        host.sendMail("lumo@zuvozad.com", "LUMO");
        works = false;
        host.openLink(web);
        host.sendMail("lumo@zuvozad.com", "LUMO");
        // The launcher would fail at this point too, yet the expected lines are the refusals. The
        // address is therefore checked before the launcher is tried.
        host.openLink("file:///etc/passwd");
        host.sendMail("not an address", "LUMO");
        // With no launcher the host opens nothing and says what it would have opened.
        host.setLinkLauncher(nullptr);
        host.openLink(web);
        host.sendMail("lumo@zuvozad.com", "LUMO");

        // Two shares and eight link or mail calls give ten lines in call order. This is an ASSERT
        // because the checks below index into the vector.
        ASSERT_EQ(toasts.size(), 10u);
        EXPECT_EQ(toasts[0], l.saved + host.lastSharedPicture());
        EXPECT_EQ(toasts[1], l.notSaved);
        EXPECT_EQ(toasts[2], l.opened + web);
        // Both sides would otherwise be plain character pointers, which cannot be added, so one is
        // made a std::string.
        EXPECT_EQ(toasts[3], l.writing + std::string("lumo@zuvozad.com"));
        EXPECT_EQ(toasts[4], l.noBrowser + web);
        EXPECT_EQ(toasts[5], l.noMail + std::string("lumo@zuvozad.com"));
        EXPECT_EQ(toasts[6], l.notWeb + std::string("file:///etc/passwd"));
        EXPECT_EQ(toasts[7], l.notMail + std::string("not an address"));
        EXPECT_EQ(toasts[8], l.wouldOpen + web);
        EXPECT_EQ(toasts[9], l.wouldWrite + std::string("lumo@zuvozad.com"));
        // The successful share's result is still waiting for a frame, and this step delivers it
        // while this round's host exists.
        backend_.step(0.016f);
    }
    pf::setLogHook(nullptr);
    Rovav::setHost(&host_);
}

// An explicit setting wins, from the flag or from JSON, and the later parse replaces the earlier
// value. Only a host without one looks at the environment.
TEST(DesktopHostArgs, PicturesFolderFromTheFlagTheSettingsOrTheEnvironment) {
    DesktopHost::Config c;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(DesktopHost::parseArgs({"--pictures=/srv/shots"}, c, rest, error)) << error;
    EXPECT_EQ(DesktopHost(c).picturesFolder(), "/srv/shots");
    ASSERT_TRUE(DesktopHost::parseConfigText(R"({"picturesDir": "/srv/other"})", c, error));
    EXPECT_EQ(c.picturesDir, "/srv/other");

    // Without a setting: xdg-user-dir when it names a folder of its own, else the variable,
    // else ~/Pictures. PATH without xdg-user-dir leaves the other two.
    const char* path = std::getenv("PATH");
    // The values are copied because setenv may invalidate the pointer from getenv, and a null
    // pointer cannot be turned into a std::string.
    const std::string savedPath = path ? path : "";
    const char* homeEnv = std::getenv("HOME");
    const std::string savedHome = homeEnv ? homeEnv : "";
    setenv("PATH", "/nonexistent", 1);
    setenv("HOME", "/home/player", 1);
    setenv("XDG_PICTURES_DIR", "/home/player/Bilder", 1);
    EXPECT_EQ(DesktopHost().picturesFolder(), "/home/player/Bilder");
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(DesktopHost().picturesFolder(), "/home/player/Pictures");
    // The environment belongs to the whole process, so later tests need the saved values back.
    setenv("PATH", savedPath.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}

// Drives the overlay through its own methods in place of real key and mouse input. Every way out
// of it must end in exactly one callback, either a login or a failure.
TEST_F(DesktopHostTest, TheSignInOverlayTypesANamePicksAnAvatarAndSignsInOrCancels) {
    pf::Director* director = pf::Director::getInstance();
    director->runWithScene(pf::Scene::create());
    backend_.step(0.016f);
    DesktopHost::Config c;
    // The key from the settings is the one the token is made with, so the test can rebuild the
    // token later.
    c.qqKey = "test-key";
    c.avatars = {"", "http://127.0.0.1:9/a.png"};
    DesktopHost host(c);
    std::vector<std::string> events;
    std::string token;
    DesktopHost::Callbacks cb;
    cb.onLoggedIn = [&](int p, const std::string& id, const std::string& t, const std::string& name,
                        const std::string& avatar) {
        token = t;
        events.push_back("login " + std::to_string(p) + " " + id + " " + name + " " + avatar);
    };
    cb.onLoginFailed = [&] { events.push_back("failed"); };
    host.setCallbacks(cb);
    auto overlay = [director] {
        for (pf::Node* n : director->getRunningScene()->getChildren())
            if (auto* o = dynamic_cast<DesktopLoginOverlay*>(n)) return o;
        return static_cast<DesktopLoginOverlay*>(nullptr);
    };

    // Typed, corrected, picked, signed in.
    host.loginQQ();
    DesktopLoginOverlay* o = overlay();
    ASSERT_NE(o, nullptr);
    // An empty name is refused and the overlay stays open for the typing that follows.
    EXPECT_FALSE(o->signIn()) << "no name yet";
    // A, N, X gives "anx", BACK removes the x, and N, SPACE and 2 complete "ann 2". Letters come
    // out in lower case, and F1 has no character and changes nothing.
    for (pf::KeyCode k : {pf::KeyCode::A, pf::KeyCode::N, pf::KeyCode::X, pf::KeyCode::BACK, pf::KeyCode::N,
                          pf::KeyCode::SPACE, pf::KeyCode::DIGIT_2, pf::KeyCode::F1})
        o->type(k);
    EXPECT_EQ(o->getName(), "ann 2");
    o->pickAvatar(1);
    o->pickAvatar(7);  // no such avatar
    // Index 7 is outside the list of two avatars and is ignored, so the earlier choice stays.
    EXPECT_EQ(o->getPickedAvatar(), 1u);
    o->type(pf::KeyCode::ENTER);
    const std::string openId = DesktopHost::openIdFor("ann 2");
    EXPECT_EQ(events, (std::vector<std::string>{"login 5 " + openId + " ann 2 http://127.0.0.1:9/a.png"}));
    EXPECT_EQ(overlay(), nullptr) << "closed";
    // v1.EXPIRES.NONCE.MAC under the configured key, valid for minutes.
    const size_t a = token.find('.'), b = token.find('.', a + 1), d = token.find('.', b + 1);
    ASSERT_NE(d, std::string::npos) << token;
    EXPECT_EQ(token.substr(0, a), "v1");
    const long long expires = std::stoll(token.substr(a + 1, b - a - 1));
    // The expiry must lie in the future but at most 86400 seconds, one day, ahead.
    EXPECT_GT(expires, static_cast<long long>(std::time(nullptr)));
    EXPECT_LE(expires, static_cast<long long>(std::time(nullptr)) + 86400);
    // Building the token again from the same key, id, expiry and nonce must give the same text,
    // which checks the last field without writing its value here.
    EXPECT_EQ(token, DesktopHost::makeQQToken("test-key", openId, expires, token.substr(b + 1, d - b - 1)));
    EXPECT_NE(DesktopHost::openIdFor("ann 2"), DesktopHost::openIdFor("ann 3"));

    // Cancel, the back key on an empty field, and the scene going away all report a failure,
    // once each.
    events.clear();
    host.loginQQ();
    overlay()->cancel();
    host.loginQQ();
    // BACK deletes a character while there is one, as in the typing above; on an empty name it
    // cancels.
    overlay()->type(pf::KeyCode::BACK);
    host.loginQQ();
    // The scene is replaced while the overlay is open, and a few frames let the change take effect
    // before the third failure is counted.
    director->replaceScene(pf::Scene::create());
    for (int i = 0; i < 3; ++i) backend_.step(0.016f);
    EXPECT_EQ(events, (std::vector<std::string>{"failed", "failed", "failed"}));
}

// The saved name comes from the first argument with "lumo-" in front, not from the source path, so
// a cache file without an extension still becomes a .jpg.
TEST_F(DesktopHostTest, AWallpaperIsCopiedIntoThePicturesFolder) {
    writeFile("imgCache/abc", "picture bytes");
    DesktopHost::Config c;
    c.picturesDir = writable_ + "Pictures";
    DesktopHost host(c);
    host.setWallpaper("summer.jpg", writable_ + "imgCache/abc");
    EXPECT_EQ(readFile("Pictures/lumo-summer.jpg"), "picture bytes");
    // A name with folders in it stays in the pictures folder.
    host.setWallpaper("../../night.jpg", writable_ + "imgCache/abc");
    EXPECT_TRUE(fileExists("Pictures/lumo-night.jpg"));
    EXPECT_FALSE(fileExists("night.jpg"));
    // A missing picture saves nothing and does not fail.
    host.setWallpaper("lotus.jpg", writable_ + "imgCache/none");
    EXPECT_FALSE(fileExists("Pictures/lumo-lotus.jpg"));
}
