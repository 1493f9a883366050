// Creation and destruction of depth targets (Java class `o`).
#include <jni.h>

#include "rastel/canvas/depthtarget.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

extern "C" {

JNIEXPORT void JNICALL Java_o_ga(JNIEnv* env, jobject self, jint width, jint height) {
    nativeframe(env, [&] {
        depthtarget* target = createdepthtarget(width, height);
        try {
            setnativeid<javaclass::o>(env, self, target);
        } catch (...) {
            destroydepthtarget(target);
            throw;
        }
    });
}

JNIEXPORT void JNICALL Java_o_UA(JNIEnv* env, jobject self, jlong handle, jint) {
    nativeframe(env, [&] {
        destroydepthtarget(longtopointer<depthtarget>(handle));  // 0 destroys nothing
        setnativeid<javaclass::o>(env, self, nullptr);
    });
}

}  // extern "C"
