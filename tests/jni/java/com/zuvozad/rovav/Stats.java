package com.zuvozad.rovav;

/** Plays the Java host's analytics class: records every call. */
public final class Stats {
    private Stats() {}

    public static void onEvent(String name) { Recorder.log("onEvent " + name); }
    public static void use(String item, int count, double amount) { Recorder.log("use " + item + "|" + count + "|" + amount); }
    public static void buy(String item, int count, double amount) { Recorder.log("buy " + item + "|" + count + "|" + amount); }
    public static void bonus(double coins, int source) { Recorder.log("bonus " + coins + "|" + source); }
    public static void setUserLevel(int level) { Recorder.log("setUserLevel " + level); }
}
