// JNI natives of Java class `j`: the model's lifetime.
#include <jni.h>

#include "rastel/jni/nativeframe.h"
#include "rastel/model/modelbinding.h"

using namespace rastel;

extern "C" {

// Binds a new empty model; the argument is not read.
JNIEXPORT void JNICALL Java_j_k(JNIEnv* env, jobject self, jint) {
    nativeframe(env, [&] { bindmodel(env, self, ownedmodel(createmodel())); });
}

// Destroys the model and stores 0; a second call, or one on an object that
// never held a model, only stores 0 again.
JNIEXPORT void JNICALL Java_j_o(JNIEnv* env, jobject self, jint) {
    nativeframe(env, [&] {
        model* old = getnativeid<javaclass::j, model>(env, self);
        refuseinuse(old);
        setnativeid<javaclass::j>(env, self, nullptr);
        destroymodel(old);
    });
}

}  // extern "C"
