// The render state's top-down map of the ground, `sa.oa`.
#include <jni.h>

#include "rastel/canvas/renderstate.h"
#include "rastel/ground/ground.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

// Draws tiles firstrow..endrow-1 x firstcolumn..endcolumn-1 whose byte of
// visible is set, each `scale` / 256 pixels a side, from (x0, y0).
extern "C" JNIEXPORT void JNICALL Java_sa_oa(JNIEnv* env, jclass, jlong statehandle, jlong groundhandle, jint x0,
                                             jint y0, jint scale, jint firstrow, jint firstcolumn, jint endrow,
                                             jint endcolumn, jobjectArray visible) {
    nativeframe(env, [&] {
        renderstate& state = requirehandle<renderstate>(statehandle);
        ground& owner = requirehandle<ground>(groundhandle);
        owner.drawtiles(state, x0, y0, scale, firstrow, firstcolumn, endrow, endcolumn, visible);
    });
}
