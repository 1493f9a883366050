// The Java exception a gorvin native leaves pending. Thrown as a C++ value
// inside a native so that every critical pin is released (by its destructor)
// before the exception is raised in Java.
#pragma once
#include <jni.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

namespace gorvin {

struct JavaError {
    const char* javaclass;  // null: a Java exception is already pending
    std::string message;

    void raise(JNIEnv* env) const {
        if (javaclass == nullptr) return;
        if (jclass cls = env->FindClass(javaclass)) {
            env->ThrowNew(cls, message.c_str());
            env->DeleteLocalRef(cls);
        }
    }
};

[[noreturn]] inline void throwIndexOutOfBounds(int64_t index, int64_t length) {
    char message[80];
    std::snprintf(message, sizeof message, "Index %" PRId64 " out of bounds for length %" PRId64, index, length);
    throw JavaError{"java/lang/ArrayIndexOutOfBoundsException", message};
}

}  // namespace gorvin
