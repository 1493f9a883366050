#include "tavrin/jni/exception.h"

namespace tavrin::jni {

void Exception::raise(JNIEnv* env, const char* javaclass) const {
    jclass cls = env->FindClass(javaclass);
    if (cls == nullptr) return;  // FindClass left its own error pending
    env->ThrowNew(cls, message);
    env->DeleteLocalRef(cls);
}

void Exception::throwToJava(JNIEnv* env) { raise(env, "java/lang/Exception"); }
void OutOfMemory::throwToJava(JNIEnv* env) { raise(env, "java/lang/OutOfMemoryError"); }
void RuntimeException::throwToJava(JNIEnv* env) { raise(env, "java/lang/RuntimeException"); }
void IllegalState::throwToJava(JNIEnv* env) { raise(env, "java/lang/IllegalStateException"); }
void IndexOutOfBounds::throwToJava(JNIEnv* env) {
    raise(env, "java/lang/ArrayIndexOutOfBoundsException");
}
void NullPointer::throwToJava(JNIEnv* env) { raise(env, "java/lang/NullPointerException"); }
void JavaPending::throwToJava(JNIEnv*) {}

}  // namespace tavrin::jni
