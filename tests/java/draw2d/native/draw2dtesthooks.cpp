// Calls the C++ export Java_ga_m of the librastel.so the JVM has loaded,
// found by its mangled name, with this thread's JNI environment.
#include <jni.h>

#include "tests/cpp/support/loadedsymbol.h"

namespace {

using makefromtarget = void (*)(JNIEnv*, jobject, jobject, jobject, jint, jint, jint, jint, jboolean);

// void Java_ga_m(JNIEnv*, jobject, jobject, jobject, int, int, int, int, unsigned char)
constexpr const char* mangledname = "_Z9Java_ga_mP7JNIEnv_P8_jobjectS2_S2_iiiih";

makefromtarget find(JNIEnv* env, jstring library) { return loadedsymbol<makefromtarget>(env, library, mangledname); }

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_testhooks_Draw2dHooks_exported(JNIEnv* env, jclass, jstring library) {
    return find(env, library) != nullptr;
}

JNIEXPORT void JNICALL Java_testhooks_Draw2dHooks_makeFromTarget(JNIEnv* env, jclass, jstring library, jobject sprite,
                                                                 jint x, jint y, jint width, jint height,
                                                                 jboolean opaque) {
    makefromtarget function = find(env, library);
    if (function == nullptr) {
        env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "Java_ga_m not exported");
        return;
    }
    function(env, sprite, nullptr, nullptr, x, y, width, height, opaque);
}

}  // extern "C"
