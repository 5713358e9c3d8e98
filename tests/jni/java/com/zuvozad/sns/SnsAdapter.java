package com.zuvozad.sns;

/** The Java host's share adapter as the game sees it: the share callback. */
public final class SnsAdapter {
    private SnsAdapter() {}

    public static native void onShareSuccess(int platform);
}
