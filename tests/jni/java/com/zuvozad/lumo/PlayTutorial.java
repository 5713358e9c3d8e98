package com.zuvozad.lumo;

import java.io.FileOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Objects;

/**
 * Plays the game's library the way an activity would: loads liblumo_jni.so, makes a pbuffer
 * surface through it, launches on the title screen, pauses and resumes, taps play, solves the tutorial with
 * touches (each guided block dragged onto its ghost) and waits for the level-complete screen.
 * A frame of the level is read back and its board rows checked, and the process's mappings
 * show the library, EGL and no SDL. Every wait is a fixed number of frames. Prints one line per finding; exit status 0 when everything held, 1 otherwise.
 *
 * Arguments: library path, asset folder, writable folder[, a PPM file for the level's frame].
 */
public final class PlayTutorial {
    static final int WIDTH = 540, HEIGHT = 960;  // design 750 x 1333.33: 0.72 pixels per unit
    static final float SCALE = WIDTH / 750f;
    static final float DT = 1f / 60f;
    static int failures = 0;

    public static void main(String[] args) throws IOException {
        if (args.length < 3) {
            System.out.println("usage: PlayTutorial library assets writable [frame.ppm]");
            System.exit(2);
        }
        System.load(args[0]);
        LumoNative.nativeUseFixedClock(1700000000.0, 1);
        check(!LumoNative.nativeInit("", args[2], "en"), "init refuses an empty asset folder");
        check(!LumoNative.nativeInit(args[1], "/proc/lumo-cannot-be-made", "en"), "init refuses a writable folder it cannot make");
        check(LumoNative.nativeInit(args[1], args[2], "en"), "init");
        check(LumoNative.nativeDrawFrameAndReadPixels(DT) == null, "before a surface nothing is drawn");
        check(LumoNative.nativeCreatePbufferSurface(WIDTH, HEIGHT), "pbuffer surface " + WIDTH + " x " + HEIGHT);
        check(LumoNative.nativeSurfaceCreated(), "surface created: the context taken");
        LumoNative.nativeSurfaceChanged(WIDTH, HEIGHT);
        frames(60);

        check(!LumoNative.nativeInit(args[1], args[2], "en"), "init is refused once the game runs");
        boolean reminder = false;
        for (String call : com.zuvozad.rovav.Recorder.take()) reminder |= call.startsWith("scheduleNotification ");
        check(reminder, "the launch scheduled the daily reminder through the Java host");
        Map<String, Object> title = dump();
        check(findKind(title, "SplashLayer") != null, "the title screen runs");
        // In the background the frame loop stands: nothing is drawn until the game resumes.
        LumoNative.nativePause();
        check(LumoNative.nativeDrawFrameAndReadPixels(DT) == null, "paused: no frame is drawn");
        LumoNative.nativeResume();
        check(LumoNative.nativeDrawFrameAndReadPixels(DT) != null, "resumed: frames are drawn again");

        Map<String, Object> play = findFrame(title, "splash/play_nor.png");
        check(play != null, "the title has its play button");
        if (play == null) finish();
        tap(centre(play));
        frames(90);

        int[] levelFrame = null;
        Map<String, Object> levelScene = null;
        boolean complete = false;
        for (int step = 0; step < 6 && !complete; ++step) {
            Map<String, Object> scene = dump();
            if (findKind(scene, "GameOverLayer") != null) { complete = true; break; }
            Map<String, Object> ghost = visibleGhost(scene);
            if (ghost == null) { System.out.println("no guide on step " + step); break; }
            Map<String, Object> block = blockLike(scene, ghost);
            if (block == null) {
                System.out.println("no block like the ghost " + ghost.get("frame") + " at " + fmt(centre(ghost)) + " on step " + step);
                for (Map<String, Object> n : nodes(scene))
                    if ("BlockSprite".equals(n.get("kind"))) System.out.println("  block " + n.get("frame") + " at " + fmt(centre(n)) + " " + n.get("bbox"));
                break;
            }
            if (levelFrame == null) {
                levelFrame = LumoNative.nativeDrawFrameAndReadPixels(DT);
                levelScene = dump();  // what that frame drew: nothing moves without a touch
            }
            float[] from = centre(block), to = centre(ghost);
            System.out.println("step " + step + ": drag " + block.get("frame") + " from " + fmt(from) + " to " + fmt(to));
            drag(from, to);
            frames(90);
        }
        frames(60);
        Map<String, Object> end = dump();
        check(complete || findKind(end, "GameOverLayer") != null, "the tutorial solved: the level-complete screen shows");

        check(levelFrame != null && levelFrame.length == WIDTH * HEIGHT, "a frame of the level read back");
        if (levelFrame != null && levelFrame.length == WIDTH * HEIGHT) {
            if (args.length > 3) writePpm(args[3], levelFrame);
            checkBoard(levelFrame, levelScene);
        }
        checkMaps();
        finish();
    }

    static void finish() {
        System.out.println(failures == 0 ? "PASS" : "FAIL: " + failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    static void check(boolean ok, String what) {
        System.out.println((ok ? "ok: " : "FAILED: ") + what);
        if (!ok) failures++;
    }

    static String fmt(float[] p) { return String.format("(%.1f, %.1f)", p[0], p[1]); }

    // --- frames and touches ----------------------------------------------------------------

    static void frames(int n) {
        for (int k = 0; k < n; ++k) LumoNative.nativeDrawFrame(DT);
    }

    // Design point (y up) to surface pixels (y down).
    static float px(float x) { return x * SCALE; }
    static float py(float y) { return HEIGHT - y * SCALE; }

    static void tap(float[] at) {
        LumoNative.nativeTouchBegan(0, px(at[0]), py(at[1]));
        frames(1);
        LumoNative.nativeTouchEnded(0, px(at[0]), py(at[1]));
        frames(1);
    }

    // Down at from, twelve steps to to, a still last move (no glide), up.
    static void drag(float[] from, float[] to) {
        LumoNative.nativeTouchBegan(0, px(from[0]), py(from[1]));
        frames(1);
        final int steps = 12;
        for (int k = 1; k <= steps; ++k) {
            float x = from[0] + (to[0] - from[0]) * k / steps, y = from[1] + (to[1] - from[1]) * k / steps;
            LumoNative.nativeTouchMoved(0, px(x), py(y));
            frames(1);
        }
        LumoNative.nativeTouchMoved(0, px(to[0]), py(to[1]));
        frames(3);
        LumoNative.nativeTouchEnded(0, px(to[0]), py(to[1]));
        frames(1);
    }

    // --- the scene dump ----------------------------------------------------------------------

    @SuppressWarnings("unchecked")
    static Map<String, Object> dump() {
        return (Map<String, Object>) Json.parse(LumoNative.nativeDumpScene());
    }

    @SuppressWarnings("unchecked")
    static void walk(Map<String, Object> node, boolean shown, List<Map<String, Object>> out) {
        if (node == null) return;
        boolean visible = shown && !Boolean.FALSE.equals(node.get("visible"));
        node.put("shown", visible);
        out.add(node);
        Object children = node.get("children");
        if (children instanceof List)
            for (Object c : (List<Object>) children) walk((Map<String, Object>) c, visible, out);
        for (String key : new String[] {"inScene", "outScene"})
            if (node.get(key) instanceof Map) walk((Map<String, Object>) node.get(key), visible, out);
    }

    static List<Map<String, Object>> nodes(Map<String, Object> root) {
        List<Map<String, Object>> out = new ArrayList<>();
        walk(root, true, out);
        return out;
    }

    static Map<String, Object> findKind(Map<String, Object> root, String kind) {
        for (Map<String, Object> n : nodes(root)) if (kind.equals(n.get("kind"))) return n;
        return null;
    }

    static Map<String, Object> findFrame(Map<String, Object> root, String frame) {
        for (Map<String, Object> n : nodes(root))
            if (frame.equals(n.get("frame")) && Boolean.TRUE.equals(n.get("shown"))) return n;
        return null;
    }

    // The tutorial's translucent ghost: the shown sprite at opacity 100.
    static Map<String, Object> visibleGhost(Map<String, Object> root) {
        for (Map<String, Object> n : nodes(root))
            if ("Sprite".equals(n.get("kind")) && Boolean.TRUE.equals(n.get("shown")) && n.get("opacity") instanceof Double
                && ((Double) n.get("opacity")) == 100.0)
                return n;
        return null;
    }

    // The block the ghost shows: the same picture, on the ghost's row or column.
    static Map<String, Object> blockLike(Map<String, Object> root, Map<String, Object> ghost) {
        float[] g = centre(ghost);
        for (Map<String, Object> n : nodes(root)) {
            if (!"BlockSprite".equals(n.get("kind")) || !Objects.equals(ghost.get("frame"), n.get("frame"))
                || !Objects.equals(ghost.get("file"), n.get("file")))
                continue;
            float[] c = centre(n);
            if (Math.abs(c[0] - g[0]) < 1 || Math.abs(c[1] - g[1]) < 1) return n;
        }
        return null;
    }

    @SuppressWarnings("unchecked")
    static float[] centre(Map<String, Object> node) {
        List<Object> b = (List<Object>) node.get("bbox");
        float x = ((Double) b.get(0)).floatValue(), y = ((Double) b.get(1)).floatValue();
        float w = ((Double) b.get(2)).floatValue(), h = ((Double) b.get(3)).floatValue();
        return new float[] {x + w / 2, y + h / 2};
    }

    // --- pixels --------------------------------------------------------------------------------

    // The board as drawn: every wooden block's middle is wood (red over green over blue), the
    // fish's is red, and along each block's row there is water (more blue than red) too.
    static void checkBoard(int[] argb, Map<String, Object> scene) {
        int blocks = 0, wood = 0, fish = 0, rowsWithWater = 0;
        for (Map<String, Object> n : nodes(scene)) {
            if (!"BlockSprite".equals(n.get("kind"))) continue;
            ++blocks;
            float[] c = centre(n);
            int[] rgb = average(argb, Math.round(px(c[0])), Math.round(py(c[1])));
            boolean isFish = n.get("frame") == null;
            if (isFish ? rgb[0] > 150 && rgb[0] > 2 * rgb[1] : rgb[0] > rgb[1] && rgb[1] > rgb[2] && rgb[0] - rgb[2] > 50) {
                if (isFish) ++fish; else ++wood;
            } else {
                System.out.println("  " + (isFish ? "fish" : n.get("frame")) + " at " + fmt(c) + " shows "
                                   + rgb[0] + "," + rgb[1] + "," + rgb[2]);
            }
            int y = Math.round(py(c[1]));
            for (int x = 0; x < WIDTH; x += 4) {
                int p = argb[y * WIDTH + x];
                if ((p & 0xFF) > ((p >> 16) & 0xFF) + 40) { ++rowsWithWater; break; }
            }
        }
        check(blocks >= 2, "the level's blocks are in the scene (" + blocks + ")");
        check(wood == blocks - 1 && fish == 1, "each block is drawn in wood and the fish in red at its place ("
                                               + wood + " wooden, " + fish + " fish)");
        check(rowsWithWater == blocks, "the board's rows show water between the blocks");
    }

    // The mean colour of the 5 x 5 pixels around (x, y).
    static int[] average(int[] argb, int x, int y) {
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                int xx = Math.max(0, Math.min(WIDTH - 1, x + dx)), yy = Math.max(0, Math.min(HEIGHT - 1, y + dy));
                int p = argb[yy * WIDTH + xx];
                r += (p >> 16) & 0xFF;
                g += (p >> 8) & 0xFF;
                b += p & 0xFF;
                ++n;
            }
        return new int[] {r / n, g / n, b / n};
    }

    static void writePpm(String path, int[] argb) throws IOException {
        try (FileOutputStream out = new FileOutputStream(path)) {
            out.write(("P6\n" + WIDTH + " " + HEIGHT + "\n255\n").getBytes(StandardCharsets.US_ASCII));
            byte[] rgb = new byte[argb.length * 3];
            for (int k = 0; k < argb.length; ++k) {
                rgb[3 * k] = (byte) (argb[k] >> 16);
                rgb[3 * k + 1] = (byte) (argb[k] >> 8);
                rgb[3 * k + 2] = (byte) argb[k];
            }
            out.write(rgb);
        }
    }

    // --- the process -------------------------------------------------------------------------

    static void checkMaps() throws IOException {
        String maps = new String(Files.readAllBytes(Paths.get("/proc/self/maps")), StandardCharsets.UTF_8);
        check(maps.contains("liblumo_jni.so"), "liblumo_jni.so is mapped");
        check(maps.contains("libEGL"), "EGL is mapped");
        check(!maps.contains("libSDL2"), "no SDL library in the process");
    }
}
