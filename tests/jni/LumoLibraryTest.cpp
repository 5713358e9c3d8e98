// liblumo_jni.so as the phone loads it: what it exports to the JVM, and the whole game played
// from Java in a JVM of its own (PlayTutorial: a pbuffer surface made through the library, the
// title, the tutorial solved by touches sent as JNI calls, the level-complete screen, a frame
// read back and its board checked).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "tests/harness/ProgramTest.h"

namespace {

// Runs a shell command; its output (stdout and stderr) and exit status.
int run(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The names of the functions the library exports.
std::set<std::string> exportedFunctions() {
    std::string out;
    std::set<std::string> names;
    if (run(std::string("nm -D --defined-only '") + LUMO_JNI_LIBRARY + "'", out) != 0) return names;
    std::istringstream lines(out);
    std::string address, type, name;
    while (lines >> address >> type >> name)
        if (type == "T") names.insert(name);
    return names;
}

}  // namespace

TEST(LumoLibrary, ExportsTheCallbacksAndTheActivitysNativeMethodsOnly) {
    const char* const expected[] = {
        "JNI_OnLoad",
        // The callbacks of the Java host.
        "Java_com_zuvozad_ad_AdProvider_onRewardAdFinish",
        "Java_com_zuvozad_ad_AdProvider_onRewardAdClose",
        "Java_com_zuvozad_sns_SnsAdapter_onShareSuccess",
        "Java_com_zuvozad_rovav_Rovav_nativeIsAdEnabled",
        // The activity's native methods.
        "Java_com_zuvozad_lumo_LumoNative_nativeInit",
        "Java_com_zuvozad_lumo_LumoNative_nativeUseFixedClock",
        "Java_com_zuvozad_lumo_LumoNative_nativeCreatePbufferSurface",
        "Java_com_zuvozad_lumo_LumoNative_nativeSurfaceCreated",
        "Java_com_zuvozad_lumo_LumoNative_nativeSurfaceChanged",
        "Java_com_zuvozad_lumo_LumoNative_nativeDrawFrame",
        "Java_com_zuvozad_lumo_LumoNative_nativeDrawFrameAndReadPixels",
        "Java_com_zuvozad_lumo_LumoNative_nativeTouchBegan",
        "Java_com_zuvozad_lumo_LumoNative_nativeTouchMoved",
        "Java_com_zuvozad_lumo_LumoNative_nativeTouchEnded",
        "Java_com_zuvozad_lumo_LumoNative_nativeTouchCancelled",
        "Java_com_zuvozad_lumo_LumoNative_nativeBackKey",
        "Java_com_zuvozad_lumo_LumoNative_nativePause",
        "Java_com_zuvozad_lumo_LumoNative_nativeResume",
        "Java_com_zuvozad_lumo_LumoNative_nativeDumpScene",
    };
    const std::set<std::string> exported = exportedFunctions();
    ASSERT_FALSE(exported.empty()) << "nm -D found no functions in " << LUMO_JNI_LIBRARY;
    for (const char* name : expected) EXPECT_EQ(exported.count(name), 1u) << name << " is not exported";
    // The game, the platform and their libraries stay inside.
    for (const std::string& name : exported)
        EXPECT_TRUE(name == "JNI_OnLoad" || name.rfind("Java_com_zuvozad_", 0) == 0)
            << name << " is exported";
}

class LumoLibraryPlayTest : public ProgramTest {};

TEST_F(LumoLibraryPlayTest, AJavaActivityPlaysTheTutorialToTheLevelCompleteScreen) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitized library needs its runtime loaded first, which a plain JVM does not do (and
    // the JVM's own signals and allocations are not for the sanitizers to judge); the bridge
    // runs under them in the JNI tests' own program.
    GTEST_SKIP() << "the sanitizer builds do not load the library into a plain JVM";
#endif
    const std::string data = dir_ + "/data";
    const std::string command = "cd '" + dir_ + "' && LIBGL_ALWAYS_SOFTWARE=1 timeout 180 '" + LUMO_JAVA +
                                "' -Xmx256m -cp '" + LUMO_JNI_TEST_CLASSES +
                                "' com.zuvozad.lumo.PlayTutorial '" + LUMO_JNI_LIBRARY + "' '" + LUMO_ASSETS +
                                "' '" + data + "' '" + dir_ + "/level.ppm'";
    std::string output;
    const int status = run(command, output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("\nPASS"), std::string::npos) << output;
    // The solved level was saved where the activity said.
    struct stat st;
    EXPECT_EQ(stat((data + "/states").c_str(), &st), 0) << "no progress saved in " << data;
}
