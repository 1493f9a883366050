// Creation and destruction of the render context (Java class `ia`).
#include <jni.h>

#include <new>

#include "platform/support/aligned.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

namespace {

// Destroys the object's own context; destroying the current context also
// leaves none current. A context whose callback runs stays: the native that
// called back still works on it when Java returns.
void destroycontext(JNIEnv* env, jobject self) {
    rendercontext* context = getnativeid<javaclass::ia, rendercontext>(env, self);
    if (context != nullptr && context->incallback())
        throw new IllegalStateException("render context is calling back into Java");
    destroyandunbind<javaclass::ia>(env, self, context, platform::aligneddelete<rendercontext>);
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
