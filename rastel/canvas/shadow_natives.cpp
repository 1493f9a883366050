// Natives of `u`, the Java holder of a shadow byte map.
#include <jni.h>

#include "rastel/canvas/shadow.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

extern "C" JNIEXPORT void JNICALL Java_u_o(JNIEnv* env, jobject object, jint) {
    nativeframe(env, [&] {
        shadow* old = getnativeid<javaclass::u, shadow>(env, object);
        refuseinuse(old);
        delete old;
        setnativeid<javaclass::u>(env, object, nullptr);
    });
}
