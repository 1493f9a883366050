/*
 * Turns each tavrin exception into its Java counterpart: every throwToJava shown here passes one
 * Java class name to raise, which forwards it and the stored message to jnisupport::raise on the
 * caller's JNIEnv.
 */
#include "tavrin/jni/exception.h"

#include "platform/support/jnisupport.h"

namespace tavrin::jni {

void Exception::raise(JNIEnv* env, const char* javaclass) const { jnisupport::raise(env, javaclass, message); }

void Exception::throwToJava(JNIEnv* env) { raise(env, "java/lang/Exception"); }
void OutOfMemory::throwToJava(JNIEnv* env) { raise(env, "java/lang/OutOfMemoryError"); }
void RuntimeException::throwToJava(JNIEnv* env) { raise(env, "java/lang/RuntimeException"); }
void IllegalState::throwToJava(JNIEnv* env) { raise(env, "java/lang/IllegalStateException"); }
// Any range error, buffer or array, surfaces in Java as the array-specific exception class.
void IndexOutOfBounds::throwToJava(JNIEnv* env) {
    raise(env, "java/lang/ArrayIndexOutOfBoundsException");
}
void NullPointer::throwToJava(JNIEnv* env) { raise(env, "java/lang/NullPointerException"); }

}  // namespace tavrin::jni
