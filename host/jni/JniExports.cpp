// The callbacks the Java host calls into the game, exported under the names the host's
// native methods resolve to (all static methods; the host calls them on the game thread):
//   com.zuvozad.ad.AdProvider.onRewardAdFinish()   the reward video was watched to the end
//   com.zuvozad.ad.AdProvider.onRewardAdClose()    the reward video closed (pays, at most once)
//   com.zuvozad.sns.SnsAdapter.onShareSuccess(int) a share to that platform succeeded
//   com.zuvozad.sns.SnsAdapter.onLoggedIn(int, String openId, String token, String name,
//                                         String avatar)   a sign-in succeeded (QQ: 5)
//   com.zuvozad.sns.SnsAdapter.onLoginFailed()     the sign-in failed or was cancelled
//   com.zuvozad.rovav.Rovav.nativeIsAdEnabled()    whether the game shows ads at all
//   com.zuvozad.rovav.Rovav.nativeGetIntConfig(String)     a remote configuration value, 0
//                                                          when absent
//   com.zuvozad.rovav.Rovav.nativeGetStringConfig(String)  the same as text, "" when absent

#include <jni.h>

#include <string>

#include "ads/AdManager.h"
#include "ads/ConfigManager.h"
#include "app/Rovav.h"
#include "host/jni/JniHost.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_zuvozad_ad_AdProvider_onRewardAdFinish(JNIEnv*, jclass) {
    AdManager::getInstance()->onRewardAdCompleted();
}

JNIEXPORT void JNICALL Java_com_zuvozad_ad_AdProvider_onRewardAdClose(JNIEnv*, jclass) {
    AdManager::getInstance()->onRewardAdClosed();
}

JNIEXPORT void JNICALL Java_com_zuvozad_sns_SnsAdapter_onShareSuccess(JNIEnv*, jclass, jint platform) {
    Rovav::onShareSuccess(static_cast<int>(platform));
}

JNIEXPORT void JNICALL Java_com_zuvozad_sns_SnsAdapter_onLoggedIn(JNIEnv* env, jclass, jint platform,
                                                                  jstring openId, jstring token, jstring name,
                                                                  jstring avatar) {
    // A null string arrives as "".
    const auto text = [env](jstring s) { return s ? JniHost::toUtf8(env, s) : std::string(); };
    Rovav::onLoggedIn(static_cast<int>(platform), text(openId), text(token), text(name), text(avatar));
}

JNIEXPORT void JNICALL Java_com_zuvozad_sns_SnsAdapter_onLoginFailed(JNIEnv*, jclass) {
    Rovav::onLoginFailed();
}

JNIEXPORT jboolean JNICALL Java_com_zuvozad_rovav_Rovav_nativeIsAdEnabled(JNIEnv*, jclass) {
    return AdManager::getInstance()->isAdEnabled() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_zuvozad_rovav_Rovav_nativeGetIntConfig(JNIEnv* env, jclass, jstring key) {
    if (!key) return 0;
    return static_cast<jint>(ConfigManager::getInstance()->getInt(JniHost::toUtf8(env, key), 0));
}

JNIEXPORT jstring JNICALL Java_com_zuvozad_rovav_Rovav_nativeGetStringConfig(JNIEnv* env, jclass,
                                                                             jstring key) {
    const std::string value =
        key ? ConfigManager::getInstance()->getString(JniHost::toUtf8(env, key), "") : "";
    return JniHost::newString(env, value);
}

}  // extern "C"
