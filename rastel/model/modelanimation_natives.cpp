// JNI natives of Java class `j`: animation steps and the point transform.
// The step arrays are held by critical pins, so the steps call no JNI.
#include "rastel/jni/binding.h"
#include "rastel/model/modelnative.h"

using namespace rastel;

extern "C" {

// Static: the model comes as its address in the long, the class is not read.
JNIEXPORT void JNICALL Java_j_J(JNIEnv* env, jclass, jlong handle, jint type, jintArray labels, jint x, jint y,
                                jint z, jint mode, jboolean normals) {
    nativeframe(env, [&] {
        model& m = requirehandle<model>(handle);
        criticalarray<jint, pinmode::abort> pinned(labels);
        m.animate(type, pinned.elements, pinned.length, x, y, z, mode, flag(normals));
    });
}

// The frame's length is checked before either array is pinned; the frame is
// released first, then the labels.
JNIEXPORT void JNICALL Java_j_i(JNIEnv* env, jobject self, jint type, jintArray labels, jint x, jint y, jint z,
                                jboolean normals, jint mask, jintArray frame) {
    onmodel(env, self, [&](model& m) {
        criticalarray<jint, pinmode::abort> labelpin(labels, deferpin);
        criticalarray<jint, pinmode::abort> framepin(frame, deferpin);
        if (frame != nullptr) checkrange(0, model::framevalues(type), framepin.length);
        labelpin.pin();
        framepin.pin();
        m.animateframe(type, labelpin.elements, labelpin.length, x, y, z, flag(normals), static_cast<uint32_t>(mask),
                       frame != nullptr ? framepin.elements : nullptr, framepin.length);
    });
}

JNIEXPORT void JNICALL Java_j_YA(JNIEnv* env, jobject self, jint type, jint x, jint y, jint z) {
    onmodel(env, self, [&](model& m) { m.transform(type, x, y, z); });
}

}  // extern "C"

// Not bound by the JVM: a C++ function whose name carries its parameter
// types, for native callers. The long is the address of a 4x4 row matrix
// of floats (the caller vouches for it; 0 raises NullPointerException); any
// non-zero byte counts as true.
JNIEXPORT void Java_j_A(JNIEnv* env, jobject self, jlong matrix, jint mask, jboolean inverse) {
    onmodel(env, self, [&](model& m) {
        const float& rows = requirehandle<const float>(matrix);
        m.transformpoints(&rows, static_cast<uint32_t>(mask), inverse != 0);
    });
}
