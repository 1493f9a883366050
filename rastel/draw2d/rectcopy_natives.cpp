// Rectangle copies between a context's target and a sprite or depth target
// (static natives of Java class `xa`, which holds no native object). The
// three handles are trusted when not 0; a Java boolean counts as true only
// when its byte is 1.
#include <jni.h>

#include "rastel/canvas/depthtarget.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/sprite.h"
#include "rastel/draw2d/rectcopy.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

extern "C" {

JNIEXPORT void JNICALL Java_xa_l(JNIEnv* env, jclass, jlong context, jlong colour, jlong depth, jint srcx, jint srcy,
                                 jint width, jint height, jint dstx, jint dsty, jboolean colourflag,
                                 jboolean depthflag) {
    nativeframe(env, [&] {
        copyfromtarget(longtopointer<rendercontext>(context), longtopointer<sprite>(colour),
                       longtopointer<depthtarget>(depth), srcx, srcy, width, height, dstx, dsty, colourflag == 1,
                       depthflag == 1);
    });
}

JNIEXPORT void JNICALL Java_xa_BA(JNIEnv* env, jclass, jlong context, jlong colour, jlong depth, jint srcx, jint srcy,
                                  jint width, jint height, jint dstx, jint dsty, jboolean colourflag,
                                  jboolean depthflag) {
    nativeframe(env, [&] {
        copytotarget(longtopointer<rendercontext>(context), longtopointer<sprite>(colour),
                     longtopointer<depthtarget>(depth), srcx, srcy, width, height, dstx, dsty, colourflag == 1,
                     depthflag == 1);
    });
}

}  // extern "C"
