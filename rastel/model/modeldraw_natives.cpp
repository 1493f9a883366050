// The render state's model draw (Java class `sa`).
#include <jni.h>

#include "rastel/canvas/renderstate.h"
#include "rastel/jni/arraychecks.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/model/model.h"
#include "rastel/model/modeldraw.h"

using namespace rastel;

extern "C" {

// The transform (16 floats) is copied under a critical pin released at
// once; the extent (6 ints, optional) is checked before it is pinned for the
// draw and copied back. Nothing is drawn unless both arrays pass.
JNIEXPORT void JNICALL Java_sa_fa(JNIEnv* env, jclass, jlong statehandle, jlong modelhandle,
                                  jfloatArray transform, jintArray extent, jint) {
    nativeframe(env, [&] {
        renderstate& state = requirehandle<renderstate>(statehandle);
        model& m = requirehandle<model>(modelhandle);
        const matrix16 matrix = readmatrix16(transform);
        if (extent != nullptr) checkrange(0, 6, env->GetArrayLength(extent));
        arrayelements<jint, pinmode::copyback> screenextent(extent);
        drawmodel(m, state, matrix.elements, screenextent.elements);
    });
}

}  // extern "C"
