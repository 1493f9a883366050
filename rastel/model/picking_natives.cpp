// The render state's model queries (Java class `sa`): picking and the
// transformed triangle list.
#include <jni.h>

#include <cstring>

#include "rastel/canvas/renderstate.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/model/model.h"
#include "rastel/model/picking.h"

using namespace rastel;

namespace {

// A 16-float matrix checked (null, length), copied under a critical pin that
// ends at once.
void copymatrix(jfloatArray matrix, float (&out)[16]) {
    if (matrix == nullptr) throw new NullPointerException();
    criticalarray<jfloat, pinmode::abort> elements(matrix, deferpin);
    checkrange(0, 16, elements.length);
    elements.pin();
    std::memcpy(out, elements.elements, sizeof out);
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_sa_h(JNIEnv* env, jclass, jlong statehandle, jlong modelhandle, jint x, jint y,
                                     jfloatArray matrix, jboolean boxonly) {
    return nativeframe<jboolean>(env, [&] {
        renderstate& state = requirehandle<renderstate>(statehandle);
        model& m = requirehandle<model>(modelhandle);
        alignas(16) float transform[16];
        copymatrix(matrix, transform);
        return pickmodel(m, state, x, y, transform, boxonly == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
    });
}

// The render state is not read (0 is allowed). Both lengths are checked
// before either array is pinned; nothing is written to a short out.
JNIEXPORT void JNICALL Java_sa_L(JNIEnv* env, jclass, jlong, jlong modelhandle, jintArray out, jfloatArray matrix) {
    nativeframe(env, [&] {
        const model& m = requirehandle<model>(modelhandle);
        if (out == nullptr || matrix == nullptr) throw new NullPointerException();
        criticalarray<jint, pinmode::copyback> ints(out, deferpin);
        criticalarray<jfloat, pinmode::abort> elements(matrix, deferpin);
        checkrange(0, 16, elements.length);
        checkrange(0, transformedtriangleints(m), ints.length);
        ints.pin();
        elements.pin();
        alignas(16) float transform[16];
        std::memcpy(transform, elements.elements, sizeof transform);
        gettransformedtriangles(m, transform, ints.elements);
        elements.release();
        ints.release();
    });
}

}  // extern "C"
