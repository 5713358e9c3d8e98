#pragma once
// The one JVM of the JNI test program, started on first use with the test host's Java classes
// on its class path, and the calls those classes recorded.

#include <jni.h>

#include <string>
#include <vector>

// The JVM, or null when it cannot be started.
JavaVM* javaVm();
// The calling thread's environment (the thread must be attached).
JNIEnv* env();
// The calls the Java side recorded since the last take, oldest first.
std::vector<std::string> takeCalls();
