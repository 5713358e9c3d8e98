// The library's entry when the Java host loads it: the JNI host becomes the game's host, and
// the game's application object is made (JniGame). Both live for the rest of the process, as
// the library does.

#include <jni.h>

#include "app/Rovav.h"
#include "host/jni/JniGame.h"
#include "host/jni/JniHost.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    static JniHost* host = new JniHost(vm);
    Rovav::setHost(host);
    JniGame::getInstance();
    return JNI_VERSION_1_6;
}
