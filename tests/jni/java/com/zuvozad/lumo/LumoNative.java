package com.zuvozad.lumo;

/**
 * The native methods of liblumo_jni.so that an activity calls: where the assets and the
 * writable folder are, the surface's life, one frame per call, touches (surface pixels, y
 * down), the back key, pause and resume; and for tests a pbuffer surface, a fixed clock, the
 * pixels of a frame and the scene as JSON. Every call on the thread whose EGL context draws.
 */
public final class LumoNative {
    private LumoNative() {}

    public static native boolean nativeInit(String assetDir, String writableDir, String language);
    public static native void nativeUseFixedClock(double unixSeconds, int seed);
    public static native boolean nativeCreatePbufferSurface(int width, int height);
    public static native boolean nativeSurfaceCreated();
    public static native void nativeSurfaceChanged(int width, int height);
    public static native void nativeDrawFrame(float dt);
    /** Draws one frame and answers its pixels as 0xAARRGGBB, top row first (null: none). */
    public static native int[] nativeDrawFrameAndReadPixels(float dt);
    public static native void nativeTouchBegan(int id, float x, float y);
    public static native void nativeTouchMoved(int id, float x, float y);
    public static native void nativeTouchEnded(int id, float x, float y);
    public static native void nativeTouchCancelled(int id, float x, float y);
    public static native void nativeBackKey();
    public static native void nativePause();
    public static native void nativeResume();
    public static native String nativeDumpScene();
}
