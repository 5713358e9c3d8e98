package com.zuvozad.rovav;

import com.zuvozad.ad.AdProvider;
import com.zuvozad.sns.SnsAdapter;

/**
 * Plays the Java host's side of the callbacks: loads the game's library as the activity does
 * and calls the game's native methods in the order a script names them.
 */
public final class Host {
    private Host() {}

    /** Loads the game's library (in the test, the test program itself holds it). */
    public static void loadGame() {
        System.loadLibrary("lumo_jni");
    }

    /**
     * Runs "finish", "close", "share:N", "login:N:OPENID:TOKEN:NAME" (name "-" for null),
     * "loginFailed", "isAdEnabled", "int:KEY" and "string:KEY" in order;
     * the answers of the queries, each followed by ";". "string:" answers with the code points
     * of the text.
     */
    public static String play(String script) {
        StringBuilder answers = new StringBuilder();
        for (String step : script.split(",")) {
            if (step.equals("finish")) {
                AdProvider.onRewardAdFinish();
            } else if (step.equals("close")) {
                AdProvider.onRewardAdClose();
            } else if (step.startsWith("share:")) {
                SnsAdapter.onShareSuccess(Integer.parseInt(step.substring(6)));
            } else if (step.startsWith("login:")) {
                String[] p = step.split(":", 5);
                String name = p[4].equals("-") ? null : p[4];
                SnsAdapter.onLoggedIn(Integer.parseInt(p[1]), p[2], p[3], name, "");
            } else if (step.equals("loginFailed")) {
                SnsAdapter.onLoginFailed();
            } else if (step.equals("isAdEnabled")) {
                answers.append(Rovav.nativeIsAdEnabled());
            } else if (step.startsWith("int:")) {
                answers.append(Rovav.nativeGetIntConfig(step.substring(4))).append(';');
            } else if (step.startsWith("string:")) {
                answers.append(Rovav.codePoints(Rovav.nativeGetStringConfig(step.substring(7)))).append(';');
            }
        }
        return answers.toString();
    }
}
