// Raises a Java exception of the named class; the native then returns at once.
#pragma once
#include <jni.h>

namespace tavrin::peer {

inline void throwjava(JNIEnv* env, const char* javaclass, const char* message) {
    if (jclass cls = env->FindClass(javaclass)) {
        env->ThrowNew(cls, message);
        env->DeleteLocalRef(cls);
    }
}

}  // namespace tavrin::peer
