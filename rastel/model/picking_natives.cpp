// The render state's model queries (Java class `sa`): picking and the
// transformed triangle list.
#include <jni.h>

#include "rastel/canvas/renderstate.h"
#include "rastel/jni/arraychecks.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/model/model.h"
#include "rastel/model/picking.h"

using namespace rastel;

extern "C" {

JNIEXPORT jboolean JNICALL Java_sa_h(JNIEnv* env, jclass, jlong statehandle, jlong modelhandle, jint x, jint y,
                                     jfloatArray matrix, jboolean boxonly) {
    return nativeframe<jboolean>(env, [&] {
        renderstate& state = requirehandle<renderstate>(statehandle);
        model& m = requirehandle<model>(modelhandle);
        const matrix16 transform = readmatrix16(matrix);
        return pickmodel(m, state, x, y, transform.elements, boxonly == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
    });
}

// The render state is not read (0 is allowed). Both arrays are checked
// before out is pinned; nothing is written to a short out.
JNIEXPORT void JNICALL Java_sa_L(JNIEnv* env, jclass, jlong, jlong modelhandle, jintArray out, jfloatArray matrix) {
    nativeframe(env, [&] {
        const model& m = requirehandle<model>(modelhandle);
        if (out == nullptr) throw new NullPointerException();
        const matrix16 transform = readmatrix16(matrix);
        checkedpin<jint, pinmode::copyback> ints(out, transformedtriangleints(m));
        gettransformedtriangles(m, transform.elements, ints.elements);
        ints.release();
    });
}

}  // extern "C"
