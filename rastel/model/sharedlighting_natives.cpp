// Light sharing between two models (Java class `sa`).
#include <jni.h>

#include "rastel/canvas/renderstate.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/model/model.h"
#include "rastel/model/sharedlighting.h"

using namespace rastel;

// Zero handles raise NullPointerException in the order render state, a, b;
// the render state is not used further. Both models get new normals and
// shared normals: refused while another native works on either.
extern "C" JNIEXPORT void JNICALL Java_sa_ia(JNIEnv* env, jclass, jlong statehandle, jlong ahandle, jlong bhandle,
                                             jint dx, jint dy, jint dz, jint) {
    nativeframe(env, [&] {
        requirehandle<renderstate>(statehandle);
        model& a = requirehandle<model>(ahandle);
        model& b = requirehandle<model>(bhandle);
        refusereshape(a);
        refusereshape(b);
        sharelight(a, b, dx, dy, dz);
    });
}
