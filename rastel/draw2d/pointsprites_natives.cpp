// The point sprites of the render state (Java class `sa`).
#include <jni.h>

#include <algorithm>

#include "rastel/canvas/renderstate.h"
#include "rastel/draw2d/pointsprites.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

extern "C" {

// The arrays stay pinned through element access: a texture fetch calls into
// Java while they are held. count is cut to the points every array holds
// (a null array holds none).
JNIEXPORT void JNICALL Java_sa_J(JNIEnv* env, jobject, jlong statehandle, jint, jintArray positions,
                                 jintArray colours, jintArray sizes, jshortArray ids, jint count) {
    nativeframe(env, [&] {
        renderstate& state = requirehandle<renderstate>(statehandle);
        requirecurrentcontext();
        if (state.context == nullptr) throw new IllegalStateException("No render context");
        arrayelements<jint, pinmode::abort> p(positions), c(colours), s(sizes);
        arrayelements<jshort, pinmode::abort> t(ids);
        const int32_t n = std::min({count, p.length() / 3, c.length(), s.length(), t.length()});
        drawpointsprites(state, {p.elements, c.elements, s.elements, t.elements, n});
    });
}

}  // extern "C"
