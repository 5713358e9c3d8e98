/*
 * Starts the test process's JVM on first use, finds the calling thread's environment in it, and
 * empties the Java recorder into UTF-8 strings.
 */
#include "tests/jni/TestJvm.h"

#include "host/jni/JniHost.h"

JavaVM* javaVm() {
    // The initializer runs once, even with several threads calling; a failed start is remembered
    // as null and not tried again.
    static JavaVM* vm = [] {
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        std::string cp = std::string("-Djava.class.path=") + LUMO_JNI_TEST_CLASSES;
        JavaVMOption options[1];
        // optionString is a plain char*, so it points into cp, which must outlive the create call.
        options[0].optionString = &cp[0];
        options[0].extraInfo = nullptr;
        JavaVMInitArgs args;
        args.version = JNI_VERSION_1_8;
        args.nOptions = 1;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

JNIEnv* env() {
    void* e = nullptr;
    javaVm()->GetEnv(&e, JNI_VERSION_1_6);
    return static_cast<JNIEnv*>(e);
}

std::vector<std::string> takeCalls() {
    JNIEnv* e = env();
    std::vector<std::string> out;
    jclass rec = e->FindClass("com/zuvozad/rovav/Recorder");
    if (!rec) return out;
    jmethodID take = e->GetStaticMethodID(rec, "take", "()[Ljava/lang/String;");
    auto arr = static_cast<jobjectArray>(e->CallStaticObjectMethod(rec, take));
    for (jsize i = 0; arr && i < e->GetArrayLength(arr); ++i) {
        auto s = static_cast<jstring>(e->GetObjectArrayElement(arr, i));
        out.push_back(JniHost::toUtf8(e, s));
        // No Java caller returns here to free local references, so they are released by hand.
        e->DeleteLocalRef(s);
    }
    e->DeleteLocalRef(arr);
    e->DeleteLocalRef(rec);
    return out;
}
