// The Java exception a gorvin native leaves pending. Thrown as a C++ value
// inside a native so that every critical pin is released (by its destructor)
// before the exception is raised in Java. A Java exception JNI has already
// left pending is thrown as jnisupport::javapending.
#pragma once
#include <jni.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/support/jnisupport.h"

namespace gorvin {

struct JavaError {
    const char* javaclass;
    std::string message;

    void raise(JNIEnv* env) const { jnisupport::raise(env, javaclass, message.c_str()); }
};

[[noreturn]] inline void throwIndexOutOfBounds(int64_t index, int64_t length) {
    char message[80];
    std::snprintf(message, sizeof message, "Index %" PRId64 " out of bounds for length %" PRId64, index, length);
    throw JavaError{"java/lang/ArrayIndexOutOfBoundsException", message};
}

}  // namespace gorvin
