// Creation and destruction of the render context (Java class `ia`).
#include <jni.h>

#include <new>

#include "platform/support/aligned.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

namespace {

// The object's own context, about to be destroyed. The native that called
// back still works on a context whose callback runs, when Java returns.
rendercontext* contexttodestroy(JNIEnv* env, jobject self) {
    rendercontext* context = getnativeid<javaclass::ia, rendercontext>(env, self);
    if (context != nullptr && context->incallback())
        throw new IllegalStateException("render context is calling back into Java");
    return context;
}

// Destroying the current context also leaves none current.
void destroycontext(JNIEnv* env, jobject self) {
    destroyandunbind<javaclass::ia>(env, self, contexttodestroy(env, self), platform::aligneddelete<rendercontext>);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_ia_q(JNIEnv* env, jobject self, jobject texturesource, jint, jint) {
    nativeframe(env, [&] {
        // A context the object still holds goes first, as Java_ia_o takes it.
        destroycontext(env, self);
        currentcontext = makeandbind<javaclass::ia>(
            env, self,
            [&] {
                rendercontext* made = platform::alignednew<rendercontext>(env, self, texturesource);
                if (made == nullptr) {
                    // No context is current after a failed creation, and
                    // "nativeid" keeps the 0 the destruction left.
                    currentcontext = nullptr;
                    throw new OutOfMemory("native(context)");
                }
                return made;
            },
            platform::aligneddelete<rendercontext>);
    });
}

JNIEXPORT void JNICALL Java_ia_o(JNIEnv* env, jobject self, jint) {
    nativeframe(env, [&] { destroycontext(env, self); });
}

}  // extern "C"
