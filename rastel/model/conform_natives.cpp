// JNI native of Java class `j` that conforms the model to the ground.
#include "rastel/ground/ground.h"
#include "rastel/model/modelnative.h"

using namespace rastel;

extern "C" {

// A null first ground does nothing at all: no lookup, no exception. A ground
// object without a ground raises NullPointerException, like any 0 handle.
JNIEXPORT void JNICALL Java_j_ta(JNIEnv* env, jobject self, jint mode, jint param, jobject first, jobject second,
                                 jint x, jint y, jint z) {
    if (first == nullptr) return;
    onmodel(env, self, [&](model& m) {
        const ground& g = requirenativeid<javaclass::na, ground>(env, first);
        const ground* g2 = second != nullptr ? &requirenativeid<javaclass::na, ground>(env, second) : nullptr;
        m.conformtoground(mode, param, g, g2, x, y, z);
    });
}

}  // extern "C"
