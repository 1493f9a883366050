// JNI natives of Java class sa that draw in screen space. The render state
// handle only identifies the caller on the Java side; neither native reads it.
#include <jni.h>

#include "rastel/canvas/rendercontext.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/raster/screenprimitives.h"

using namespace rastel;

extern "C" {

JNIEXPORT void JNICALL Java_sa_f(JNIEnv* env, jclass, jlong, jfloat x0, jfloat y0, jfloat x1, jfloat y1,
                                 jfloat x2, jfloat y2, jint colour0, jint colour1, jint colour2) {
    nativeframe(env, [&] {
        drawscreengouraud(x0, y0, x1, y1, x2, y2, static_cast<uint32_t>(colour0), static_cast<uint32_t>(colour1),
                          static_cast<uint32_t>(colour2));
    });
}

JNIEXPORT void JNICALL Java_sa_I(JNIEnv* env, jclass, jlong, jint, jint x0, jint y0, jint x1, jint y1,
                                 jint colour, jint width, jint) {
    nativeframe(env, [&] {
        const rendercontext& context = requirecurrentcontext();
        drawthickline(context.colourbuffer, context.clipleft, context.cliptop, x0, y0, x1, y1,
                      static_cast<uint32_t>(colour), width);
    });
}

}  // extern "C"
