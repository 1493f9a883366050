// Creation and destruction of the render context (Java class `ia`).
#include <jni.h>

#include <new>

#include "platform/support/aligned.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

namespace {

void destroycontext(rendercontext* context) {
    context->~rendercontext();
    platform::alignedfree(context);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_ia_q(JNIEnv* env, jobject self, jobject texturesource, jint, jint) {
    nativeframe(env, [&] {
        void* storage = platform::alignedalloc(sizeof(rendercontext), alignof(rendercontext));
        if (storage == nullptr) {
            // No context is current after a failed creation.
            currentcontext = nullptr;
            setnativeid<javaclass::ia>(env, self, nullptr);
            throw new OutOfMemory("native(context)");
        }
        rendercontext* context;
        try {
            context = new (storage) rendercontext(env, self, texturesource);
        } catch (...) {
            platform::alignedfree(storage);
            throw;
        }
        try {
            setnativeid<javaclass::ia>(env, self, context);
        } catch (...) {
            destroycontext(context);
            throw;
        }
        currentcontext = context;
    });
}

JNIEXPORT void JNICALL Java_ia_o(JNIEnv* env, jobject self, jint) {
    nativeframe(env, [&] {
        rendercontext* context = getnativeid<javaclass::ia, rendercontext>(env, self);
        // The native that called back still works on the context when Java returns.
        if (context != nullptr && context->incallback())
            throw new IllegalStateException("render context is calling back into Java");
        if (context != nullptr) destroycontext(context);  // also clears currentcontext if it was this
        setnativeid<javaclass::ia>(env, self, nullptr);
    });
}

}  // extern "C"
