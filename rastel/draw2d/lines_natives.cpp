// Line natives of Java class `ia`; they draw into the current context, not
// the object they are called on.
#include <jni.h>

#include "rastel/canvas/rendercontext.h"
#include "rastel/draw2d/lines.h"
#include "rastel/draw2d/spanmask.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

extern "C" {

JNIEXPORT void JNICALL Java_ia_T(JNIEnv* env, jobject, jint x, jint y, jint length, jint colour, jint blend) {
    nativeframe(env, [&] { drawhline(requirecurrentcontext(), x, y, length, uint32_t(colour), blend); });
}

JNIEXPORT void JNICALL Java_ia_HA(JNIEnv* env, jobject, jint x, jint y, jint length, jint colour, jint blend) {
    nativeframe(env, [&] { drawvline(requirecurrentcontext(), x, y, length, uint32_t(colour), blend); });
}

JNIEXPORT void JNICALL Java_ia_B(JNIEnv* env, jobject, jint x0, jint y0, jint x1, jint y1, jint colour,
                                 jint blend) {
    nativeframe(env, [&] { drawline(requirecurrentcontext(), x0, y0, x1, y1, uint32_t(colour), blend); });
}

// A null mask object, or one whose mask was released, raises
// NullPointerException: a masked line has nothing to keep to otherwise.
JNIEXPORT void JNICALL Java_ia_k(JNIEnv* env, jobject, jint x0, jint y0, jint x1, jint y1, jint colour, jint blend,
                                 jobject mask, jint maskx, jint masky) {
    nativeframe(env, [&] {
        rendercontext& context = requirecurrentcontext();
        const spanmask& spans = requirenativeid<javaclass::ua, spanmask>(env, mask);
        drawlinemasked(context, x0, y0, x1, y1, uint32_t(colour), blend, spans, maskx, masky);
    });
}

}  // extern "C"
