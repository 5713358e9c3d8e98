// The callbacks the Java host calls into the game, exported under the names the host's
// native methods resolve to (all static methods; the host calls them on the game thread):
//   com.zuvozad.ad.AdProvider.onRewardAdFinish()   the reward video was watched to the end
//   com.zuvozad.ad.AdProvider.onRewardAdClose()    the reward video closed (pays, at most once)
//   com.zuvozad.sns.SnsAdapter.onShareSuccess(int) a share to that platform succeeded
//   com.zuvozad.rovav.Rovav.nativeIsAdEnabled()    whether the game shows ads at all

#include <jni.h>

#include "ads/AdManager.h"
#include "app/Rovav.h"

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

JNIEXPORT jboolean JNICALL Java_com_zuvozad_rovav_Rovav_nativeIsAdEnabled(JNIEnv*, jclass) {
    return AdManager::getInstance()->isAdEnabled() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
