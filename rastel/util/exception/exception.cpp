/*
 * Implements the exception classes. The base keeps its own heap copy of the message, and each
 * subclass's throwtojava raises its Java class through thrownew, which passes the work to
 * jnisupport::raise. NativeError also prints the message to stdout before raising.
 * ArrayIndexOutOfBoundsException builds its Java object itself so it can pass the index.
 */
#include "rastel/util/exception/exception.h"

#include <cstdio>
#include <cstring>

#include "platform/support/jnisupport.h"

Exception::Exception(const char* text) {
    size_t length = std::strlen(text);
    message = new char[length + 1];
    // Copying length + 1 bytes takes the terminator too, and the copy outlives the caller's text.
    std::memcpy(message, text, length + 1);
}

// delete[] pairs with the new[] in the constructor.
Exception::~Exception() { delete[] message; }

void Exception::thrownew(JNIEnv* env, const char* javaclass, const char* text) {
    jnisupport::raise(env, javaclass, text);
}

void Exception::throwtojava(JNIEnv* env) { thrownew(env, "java/lang/Exception", message); }

RuntimeException::RuntimeException() : Exception("Error during error reporting") {}
void RuntimeException::throwtojava(JNIEnv* env) {
    thrownew(env, "java/lang/RuntimeException", message);
}

NativeError::NativeError(const char* text) : Exception(text) {}
void NativeError::throwtojava(JNIEnv* env) {
    // The flush puts the line out before control returns to Java.
    std::printf("Throwing: %s\n", message);
    std::fflush(stdout);
    thrownew(env, "korvane3/graphics2/NativeError", message);
}

OutOfMemory::OutOfMemory(const char* text) : Exception(text) {}
void OutOfMemory::throwtojava(JNIEnv* env) {
    thrownew(env, "java/lang/OutOfMemoryError", message);
}

// The message is empty, and throwtojava passes an empty string rather than message.
NullPointerException::NullPointerException() : Exception("") {}
void NullPointerException::throwtojava(JNIEnv* env) {
    thrownew(env, "java/lang/NullPointerException", "");
}

IllegalArgumentException::IllegalArgumentException(const char* text) : Exception(text) {}
void IllegalArgumentException::throwtojava(JNIEnv* env) {
    thrownew(env, "java/lang/IllegalArgumentException", message);
}

IllegalStateException::IllegalStateException() : Exception("") {}
IllegalStateException::IllegalStateException(const char* text) : Exception(text) {}
void IllegalStateException::throwtojava(JNIEnv* env) {
    thrownew(env, "java/lang/IllegalStateException", message);
}

ArrayIndexOutOfBoundsException::ArrayIndexOutOfBoundsException(int32_t index, int32_t length)
    : Exception(""), index(index), length(length) {}

void ArrayIndexOutOfBoundsException::throwtojava(JNIEnv* env) {
    // When FindClass fails, its own error stays pending and nothing else is raised.
    jclass cls = env->FindClass("java/lang/ArrayIndexOutOfBoundsException");
    if (cls == nullptr) return;
    // "(I)V" selects the constructor taking one int.
    jmethodID init = env->GetMethodID(cls, "<init>", "(I)V");
    if (init != nullptr) {
        jobject error = env->NewObject(cls, init, index);
        if (error != nullptr) {
            env->Throw(static_cast<jthrowable>(error));
            // The pending exception holds the object, so the local reference can go.
            env->DeleteLocalRef(error);
        }
    }
    // The class reference is dropped on every path after a successful FindClass, including when
    // GetMethodID fails and leaves its own error pending.
    env->DeleteLocalRef(cls);
}
