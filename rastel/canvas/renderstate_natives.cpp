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
        void* storage = platform::alignedalloc(sizeof(renderstate), alignof(renderstate));
        if (storage == nullptr) throw new OutOfMemory("native(renderstate)");
        renderstate* state = new (storage) renderstate(&context);
        try {
            setnativeid<javaclass::sa>(env, self, state);
        } catch (...) {
            state->~renderstate();
            platform::alignedfree(storage);
            throw;
        }
    });
}

JNIEXPORT void JNICALL Java_sa_ua(JNIEnv* env, jobject self, jlong handle, jint) {
    nativeframe(env, [&] {
        if (renderstate* state = longtopointer<renderstate>(handle)) {
            state->~renderstate();  // unlinks it from its context's list
            platform::alignedfree(state);
        }
        setnativeid<javaclass::sa>(env, self, nullptr);
    });
}

// Does nothing; Java calls it under two names.
JNIEXPORT void JNICALL Java_sa_s(JNIEnv*, jobject, jlong) {}
JNIEXPORT void JNICALL Java_sa_da(JNIEnv*, jobject, jlong) __attribute__((alias("Java_sa_s")));

}  // extern "C"
