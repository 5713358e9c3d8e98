package com.zuvozad.rovav;

import java.util.Arrays;

/** Plays the Java host's Rovav class: records every call and answers fixed values. */
public final class Rovav {
    private Rovav() {}

    public static boolean isAdEnabled(int unit) { Recorder.log("isAdEnabled " + unit); return unit == 2; }
    public static boolean isAdReady(int unit) { Recorder.log("isAdReady " + unit); return unit != 1; }
    public static void showAd(int unit) { Recorder.log("showAd " + unit); }

    public static void rateApp() { Recorder.log("rateApp"); }
    public static void exit() { Recorder.log("exit"); }
    public static void loginQQ() { Recorder.log("loginQQ"); }
    public static boolean supportLogin() { Recorder.log("supportLogin"); return true; }
    public static boolean isTraditionalChinese() { Recorder.log("isTraditionalChinese"); return true; }

    public static void sendMail(String address, String subject) { Recorder.log("sendMail " + address + "|" + subject); }
    public static void openLink(String url) { Recorder.log("openLink " + url); }
    public static void setWallpaper(String name, String path) { Recorder.log("setWallpaper " + name + "|" + path); }

    public static int[] getSharePlatforms() { Recorder.log("getSharePlatforms"); return new int[] {5, 1, 6}; }
    public static void share(int platform, String image, String title, String text, String link) {
        Recorder.log("share " + platform + "|" + image + "|" + title + "|" + text + "|" + link);
    }

    public static void scheduleNotification(String text, float seconds) {
        Recorder.log("scheduleNotification " + text + "|" + seconds);
    }

    public static String getModel() { Recorder.log("getModel"); return "Pixel \u6d4b\u8bd5 \ud83d\ude00"; }
    public static String getOsVersion() { Recorder.log("getOsVersion"); return "14"; }
    public static String getPackage() { Recorder.log("getPackage"); return "com.zuvozad.lumo"; }
    public static String getVersion() { Recorder.log("getVersion"); return "2.1.0"; }
    public static String getBuild() { Recorder.log("getBuild"); return "210"; }
    public static String getChannel() { Recorder.log("getChannel"); return "Google"; }
    public static String getIdfa() { Recorder.log("getIdfa"); return "idfa-42"; }

    /** The game answers whether it shows ads at all. */
    public static native boolean nativeIsAdEnabled();
    /** A remote configuration value: 0 / "" when the game has none. */
    public static native int nativeGetIntConfig(String key);
    public static native String nativeGetStringConfig(String key);

    /** Code points of a string, to check what arrived. */
    static String codePoints(String s) { return Arrays.toString(s.codePoints().toArray()); }
}
