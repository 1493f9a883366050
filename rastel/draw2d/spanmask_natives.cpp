// JNI natives of Java class `ua`, the span mask.
#include <jni.h>

#include <memory>

#include "rastel/canvas/memorypool.h"
#include "rastel/draw2d/spanmask.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/jni/replacenativeid.h"

using namespace rastel;

extern "C" {

// Builds a mask in the pool of `pool` from the two arrays. A mask this
// object held before is freed once the new one is stored; a failed build
// leaves "nativeid" as it was.
JNIEXPORT void JNICALL Java_ua_R(JNIEnv* env, jobject self, jint, jobject pool, jint width, jint height,
                                 jintArray rowstarts, jintArray rowlengths) {
    nativeframe(env, [&] {
        memorypool& manager = requirenativeid<javaclass::fa, memorypool>(env, pool);
        arrayelements<jint, pinmode::abort> starts(rowstarts);
        arrayelements<jint, pinmode::abort> lengths(rowlengths);
        replacenativeid<javaclass::ua>(env, self, std::make_unique<spanmask>(manager, width, height, starts, lengths));
    });
}

JNIEXPORT void JNICALL Java_ua_o(JNIEnv* env, jobject self, jint) {
    nativeframe(env, [&] {
        spanmask* old = getnativeid<javaclass::ua, spanmask>(env, self);
        refuseinuse(old);
        delete old;
        setnativeid<javaclass::ua>(env, self, nullptr);
    });
}

}  // extern "C"
