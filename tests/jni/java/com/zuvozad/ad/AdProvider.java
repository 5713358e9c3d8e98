package com.zuvozad.ad;

/** The Java host's ad provider as the game sees it: the reward-video callbacks. */
public final class AdProvider {
    private AdProvider() {}

    public static native void onRewardAdFinish();
    public static native void onRewardAdClose();
}
