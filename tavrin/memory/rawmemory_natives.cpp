// Raw-memory natives of tavrin.memory. They take native addresses from Java
// and trust them: the caller vouches for the address and its range. Address 0
// is refused with IllegalArgumentException, and the Java array's range is
// checked before any byte moves.
#include <jni.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/support/jnisupport.h"
#include "tavrin/jni/nativeframe.h"

using jnisupport::raise;
using tavrin::jni::nativecall;

namespace {

// The native bytes at address + addressOffset, or null with an exception
// pending when the address is 0 or the array range is not inside the array.
uint8_t* checkedregion(JNIEnv* env, jlong address, jbyteArray array, jint arrayoffset, jint addressoffset, jint length) {
    if (address == 0) {
        raise(env, "java/lang/IllegalArgumentException", "Native address 0");
        return nullptr;
    }
    if (array == nullptr) {
        raise(env, "java/lang/NullPointerException", "array");
        return nullptr;
    }
    jsize size = env->GetArrayLength(array);
    if (arrayoffset < 0 || length < 0 || arrayoffset > size - length) {
        raise(env, "java/lang/ArrayIndexOutOfBoundsException", "Array range out of bounds");
        return nullptr;
    }
    return jnisupport::fromjlong<uint8_t>(address) + addressoffset;
}

}  // namespace

extern "C" {

// The address of a direct buffer, or 0 for anything else (null included).
JNIEXPORT jlong JNICALL Java_tavrin_memory_DirectBufferHelper_getDirectBufferAddress(JNIEnv* env, jclass, jobject buffer) {
    return nativecall<jlong>(env, nullptr, [&] {
        return buffer != nullptr ? jnisupport::tojlong(env->GetDirectBufferAddress(buffer)) : 0;
    });
}

// Native memory into the array.
JNIEXPORT void JNICALL Java_tavrin_memory_NativeBuffer_get(JNIEnv* env, jclass, jlong address, jbyteArray array,
                                                           jint arrayoffset, jint addressoffset, jint length) {
    nativecall<void>(env, nullptr, [&] {
        if (uint8_t* source = checkedregion(env, address, array, arrayoffset, addressoffset, length))
            env->SetByteArrayRegion(array, arrayoffset, length, reinterpret_cast<const jbyte*>(source));
    });
}

// The array into native memory.
JNIEXPORT void JNICALL Java_tavrin_memory_NativeBuffer_put(JNIEnv* env, jclass, jlong address, jbyteArray array,
                                                           jint arrayoffset, jint addressoffset, jint length) {
    nativecall<void>(env, nullptr, [&] {
        if (uint8_t* target = checkedregion(env, address, array, arrayoffset, addressoffset, length))
            env->GetByteArrayRegion(array, arrayoffset, length, reinterpret_cast<jbyte*>(target));
    });
}

JNIEXPORT jbyte JNICALL Java_tavrin_memory_Stream_getLSB(JNIEnv*, jclass, jint value) {
    return static_cast<jbyte>(value & 0xFF);
}

// The IEEE single-precision bit pattern, NaN payloads and the sign of zero kept.
JNIEXPORT jint JNICALL Java_tavrin_memory_Stream_floatToRawIntBits(JNIEnv*, jclass, jfloat value) {
    return std::bit_cast<jint>(value);
}

}  // extern "C"
