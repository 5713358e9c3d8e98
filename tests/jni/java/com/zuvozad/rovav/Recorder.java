package com.zuvozad.rovav;

import java.util.ArrayList;
import java.util.List;

/** What the test host was asked, one line per call: method name, then its arguments. */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();

    private Recorder() {}

    static synchronized void log(String line) {
        calls.add(line);
    }

    /** The calls since the last take, oldest first. */
    public static synchronized String[] take() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }
}
