// Creation and destruction of depth targets (Java class `o`).
#include <jni.h>

#include "rastel/canvas/depthtarget.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

extern "C" {

// Creates the depth target at the Java-given size and binds it to self, passing destroydepthtarget
// for cleanup.
JNIEXPORT void JNICALL Java_o_ga(JNIEnv* env, jobject self, jint width, jint height) {
    nativeframe(env, [&] {
        makeandbind<javaclass::o>(env, self, [&] { return createdepthtarget(width, height); }, destroydepthtarget);
    });
}

// The trailing int is ignored; the handle is turned back into the pointer that destroyandunbind
// frees.
JNIEXPORT void JNICALL Java_o_UA(JNIEnv* env, jobject self, jlong handle, jint) {
    nativeframe(env, [&] {
        destroyandunbind<javaclass::o>(env, self, longtopointer<depthtarget>(handle), destroydepthtarget);
    });
}

}  // extern "C"
