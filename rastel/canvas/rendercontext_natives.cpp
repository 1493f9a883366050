// Creation and destruction of the render context (Java class `ia`).
#include <jni.h>

#include <new>

#include "platform/support/aligned.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

extern "C" {

JNIEXPORT void JNICALL Java_ia_q(JNIEnv* env, jobject self, jobject texturesource, jint, jint) {
    nativeframe(env, [&] {
        currentcontext = makeandbind<javaclass::ia>(
            env, self,
            [&] {
                rendercontext* made = platform::alignednew<rendercontext>(env, self, texturesource);
                if (made == nullptr) {
                    // No context is current after a failed creation.
                    currentcontext = nullptr;
                    setnativeid<javaclass::ia>(env, self, nullptr);
                    throw new OutOfMemory("native(context)");
                }
                return made;
            },
            platform::aligneddelete<rendercontext>);
    });
}

JNIEXPORT void JNICALL Java_ia_o(JNIEnv* env, jobject self, jint) {
    nativeframe(env, [&] {
        rendercontext* context = getnativeid<javaclass::ia, rendercontext>(env, self);
        // The native that called back still works on the context when Java returns.
        if (context != nullptr && context->incallback())
            throw new IllegalStateException("render context is calling back into Java");
        // Destroying the current context also leaves none current.
        destroyandunbind<javaclass::ia>(env, self, context, platform::aligneddelete<rendercontext>);
    });
}

}  // extern "C"
