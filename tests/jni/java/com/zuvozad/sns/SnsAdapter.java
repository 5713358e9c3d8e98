package com.zuvozad.sns;

/** The Java host's share and sign-in adapter as the game sees it: its callbacks. */
public final class SnsAdapter {
    private SnsAdapter() {}

    public static native void onShareSuccess(int platform);

    public static native void onLoggedIn(int platform, String openId, String token, String name, String avatar);

    public static native void onLoginFailed();
}
