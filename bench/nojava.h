// A JNIEnv for renderer objects made outside a JVM: the texture cache keeps a
// weak reference to its source, and there is none to keep.
#pragma once
#include <jni.h>

struct nojava {
    JNINativeInterface_ functions{};
    JNIEnv env;
    nojava() {
        functions.GetJavaVM = [](JNIEnv*, JavaVM** vm) -> jint { *vm = nullptr; return JNI_OK; };
        functions.NewWeakGlobalRef = [](JNIEnv*, jobject) -> jweak { return nullptr; };
        env.functions = &functions;
    }
};
