// Creation and destruction of render states (Java class `sa`).
#include <jni.h>

#include <new>

#include "platform/support/aligned.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

extern "C" {

JNIEXPORT void JNICALL Java_sa_S(JNIEnv* env, jobject self, jint, jint, jint, jint, jint) {
    nativeframe(env, [&] {
        rendercontext& context = requirecurrentcontext();
        makeandbind<javaclass::sa>(
            env, self,
            [&] {
                renderstate* state = platform::alignednew<renderstate>(&context);
                if (state == nullptr) throw new OutOfMemory("native(renderstate)");
                return state;
            },
            platform::aligneddelete<renderstate>);
    });
}

JNIEXPORT void JNICALL Java_sa_ua(JNIEnv* env, jobject self, jlong handle, jint) {
    nativeframe(env, [&] {
        // Destroying a state unlinks it from its context's list.
        destroyandunbind<javaclass::sa>(env, self, longtopointer<renderstate>(handle),
                                        platform::aligneddelete<renderstate>);
    });
}

// Does nothing; Java calls it under two names.
JNIEXPORT void JNICALL Java_sa_s(JNIEnv*, jobject, jlong) {}
JNIEXPORT void JNICALL Java_sa_da(JNIEnv*, jobject, jlong) __attribute__((alias("Java_sa_s")));

}  // extern "C"
