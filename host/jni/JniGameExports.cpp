// The native methods of the Java activity's bridge class com.zuvozad.lumo.LumoNative (all
// static; the Java side calls them on its render thread, where the GL context is current):
//   boolean nativeInit(String assetDir, String writableDir, String language)
//   void    nativeUseFixedClock(double unixSeconds, int seed)    tests: fixed time and seed
//   boolean nativeCreatePbufferSurface(int width, int height)    tests: a surface without a window
//   boolean nativeSurfaceCreated()                               takes the current EGL context
//   void    nativeSurfaceChanged(int width, int height)          the first one launches the game
//   void    nativeDrawFrame(float dt)
//   int[]   nativeDrawFrameAndReadPixels(float dt)   the frame's ARGB pixels, top row first (null: none)
//   void    nativeTouchBegan / nativeTouchMoved / nativeTouchEnded / nativeTouchCancelled(int id, float x,
//   float y)
//                                                    surface pixels, origin top-left, y down
//   void    nativeBackKey()
//   void    nativePause() / nativeResume()
//   String  nativeDumpScene()                        the running scene as JSON

#include <jni.h>

#include <string>
#include <vector>

#include "host/jni/JniGame.h"
#include "host/jni/JniHost.h"

namespace {

JniGame* game() {
    return JniGame::getInstance();
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_zuvozad_lumo_LumoNative_nativeInit(JNIEnv* env, jclass, jstring assetDir,
                                                                       jstring writableDir,
                                                                       jstring language) {
    const bool ok = game()->init(JniHost::toUtf8(env, assetDir), JniHost::toUtf8(env, writableDir),
                                 JniHost::toUtf8(env, language));
    return ok ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_zuvozad_lumo_LumoNative_nativeUseFixedClock(JNIEnv*, jclass,
                                                                            jdouble unixSeconds, jint seed) {
    game()->useFixedClock(unixSeconds, static_cast<uint32_t>(seed));
}

JNIEXPORT jboolean JNICALL Java_com_zuvozad_lumo_LumoNative_nativeCreatePbufferSurface(JNIEnv*, jclass,
                                                                                       jint width,
                                                                                       jint height) {
    return game()->createPbufferSurface(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_zuvozad_lumo_LumoNative_nativeSurfaceCreated(JNIEnv*, jclass) {
    return game()->surfaceCreated() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_zuvozad_lumo_LumoNative_nativeSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                             jint height) {
    game()->surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_com_zuvozad_lumo_LumoNative_nativeDrawFrame(JNIEnv*, jclass, jfloat dt) {
    game()->drawFrame(dt);
}

JNIEXPORT jintArray JNICALL Java_com_zuvozad_lumo_LumoNative_nativeDrawFrameAndReadPixels(JNIEnv* env, jclass,
                                                                                          jfloat dt) {
    std::vector<int32_t> argb;
    int width = 0, height = 0;
    if (!game()->drawFrameAndRead(dt, argb, width, height)) return nullptr;
    jintArray out = env->NewIntArray(static_cast<jsize>(argb.size()));
    if (!out) return nullptr;  // OutOfMemoryError pending for the caller
    env->SetIntArrayRegion(out, 0, static_cast<jsize>(argb.size()),
                           reinterpret_cast<const jint*>(argb.data()));
    return out;
}

JNIEXPORT void JNICALL Java_com_zuvozad_lumo_LumoNative_nativeTouchBegan(JNIEnv*, jclass, jint id, jfloat x,
                                                                         jfloat y) {
    game()->touch(pf::EglView::TouchKind::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_com_zuvozad_lumo_LumoNative_nativeTouchMoved(JNIEnv*, jclass, jint id, jfloat x,
                                                                         jfloat y) {
    game()->touch(pf::EglView::TouchKind::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_zuvozad_lumo_LumoNative_nativeTouchEnded(JNIEnv*, jclass, jint id, jfloat x,
                                                                         jfloat y) {
    game()->touch(pf::EglView::TouchKind::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_com_zuvozad_lumo_LumoNative_nativeTouchCancelled(JNIEnv*, jclass, jint id,
                                                                             jfloat x, jfloat y) {
    game()->touch(pf::EglView::TouchKind::Cancelled, id, x, y);
}

JNIEXPORT void JNICALL Java_com_zuvozad_lumo_LumoNative_nativeBackKey(JNIEnv*, jclass) {
    game()->backKey();
}

JNIEXPORT void JNICALL Java_com_zuvozad_lumo_LumoNative_nativePause(JNIEnv*, jclass) {
    game()->pause();
}

JNIEXPORT void JNICALL Java_com_zuvozad_lumo_LumoNative_nativeResume(JNIEnv*, jclass) {
    game()->resume();
}

JNIEXPORT jstring JNICALL Java_com_zuvozad_lumo_LumoNative_nativeDumpScene(JNIEnv* env, jclass) {
    return JniHost::newString(env, game()->dumpScene());
}

}  // extern "C"
