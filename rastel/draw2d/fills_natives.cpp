// Fill natives of Java class `ia`; they draw into the current context, not
// the object they are called on.
#include <jni.h>

#include "rastel/canvas/fill.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/draw2d/fills.h"
#include "rastel/draw2d/spanmask.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/raster/blendrules.h"

using namespace rastel;

extern "C" {

JNIEXPORT void JNICALL Java_ia_r(JNIEnv* env, jobject, jint x, jint y, jint width, jint height, jint colour,
                                 jint blend) {
    nativeframe(env, [&] { fillrect(requirecurrentcontext(), x, y, width, height, uint32_t(colour), blend); });
}

// Bit 0: the whole target (inside the clip) in the colour; bit 1: the depth
// cleared; colour first. Other bits are not read.
JNIEXPORT void JNICALL Java_ia_Z(JNIEnv* env, jobject, jint flags, jint colour) {
    nativeframe(env, [&] {
        rendercontext& context = requirecurrentcontext();
        if (flags & 1) fillrect(context, 0, 0, context.width, context.height, uint32_t(colour), fillcopy);
        if (flags & 2) cleardepth(context, context.width, context.height);
    });
}

JNIEXPORT void JNICALL Java_ia_S(JNIEnv* env, jobject, jint cx, jint cy, jint radius, jint colour, jint blend) {
    nativeframe(env, [&] { fillcircle(requirecurrentcontext(), cx, cy, 0.0f, radius, uint32_t(colour), blend); });
}

// A null mask object, or one whose mask was released, raises
// NullPointerException.
JNIEXPORT void JNICALL Java_ia_EA(JNIEnv* env, jobject, jint colour, jobject mask, jint x, jint y) {
    nativeframe(env, [&] {
        rendercontext& context = requirecurrentcontext();
        fillspanmask(context, uint32_t(colour), requirenativeid<javaclass::ua, spanmask>(env, mask), x, y);
    });
}

}  // extern "C"
