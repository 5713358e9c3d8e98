package com.zuvozad.partial;

/**
 * A host that lacks most methods: some exist with another signature, some throw, some
 * answer null. Every call into it must fall back to false, "" or an empty list.
 */
public final class Rovav {
    private Rovav() {}

    /** Wrong signature: (J)Z instead of (I)Z. */
    public static boolean isAdEnabled(long unit) { return true; }
    /** Not static. */
    public boolean isAdReady(int unit) { return true; }
    /** Returns an int instead of a boolean. */
    public static int supportLogin() { return 1; }
    public static String getChannel() { throw new IllegalStateException("no channel"); }
    public static boolean isTraditionalChinese() { throw new RuntimeException("broken"); }
    public static String getModel() { return null; }
    public static int[] getSharePlatforms() { return null; }
    public static void showAd(int unit) { throw new RuntimeException("no ads"); }
}
