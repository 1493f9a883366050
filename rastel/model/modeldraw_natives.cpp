// The render state's model draw (Java class `sa`).
#include <jni.h>

#include <cstring>

#include "rastel/canvas/renderstate.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/model/model.h"
#include "rastel/model/modeldraw.h"

using namespace rastel;

extern "C" {

// The transform (16 floats) is copied under a critical pin released at
// once; the extent (6 ints, optional) is pinned for the draw and copied
// back. Both lengths are checked before anything is pinned or drawn.
JNIEXPORT void JNICALL Java_sa_fa(JNIEnv* env, jclass, jlong statehandle, jlong modelhandle,
                                  jfloatArray transform, jintArray extent, jint) {
    nativeframe(env, [&] {
        renderstate& state = requirehandle<renderstate>(statehandle);
        model& m = requirehandle<model>(modelhandle);
        if (transform == nullptr) throw new NullPointerException();
        criticalarray<jfloat, pinmode::abort> elements(transform, deferpin);
        checkrange(0, 16, elements.length);
        if (extent != nullptr) checkrange(0, 6, env->GetArrayLength(extent));
        alignas(16) float matrix[16];
        elements.pin();
        std::memcpy(matrix, elements.elements, sizeof matrix);
        elements.release();
        arrayelements<jint, pinmode::copyback> screenextent(extent);
        drawmodel(m, state, matrix, screenextent.elements);
    });
}

}  // extern "C"
