// Natives of `ia` that set the camera, fog, height blend, sun, lights and
// shadow scale of the current context, and its small counters.
#include <jni.h>

#include "rastel/canvas/rendercontext.h"
#include "rastel/raster/rendertarget.h"
#include "rastel/canvas/view.h"
#include "rastel/util/memorymanager/memoryblock.h"
#include "rastel/canvas/memorypool.h"
#include "rastel/jni/arraychecks.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

extern "C" {

// Sets the view matrix from the 16 elements readmatrix16 reads; setviewmatrix then recomputes the
// view-projection and frustum planes.
JNIEXPORT void JNICALL Java_ia_BA(JNIEnv* env, jobject, jfloatArray matrix) {
    nativeframe(env, [&] {
        rendercontext& context = requirecurrentcontext();
        context.setviewmatrix(readmatrix16(matrix).elements);
    });
}

// Also rederives the far distance and republishes fog, so fog follows the projection that was set
// last.
JNIEXPORT void JNICALL Java_ia_AA(JNIEnv* env, jobject, jfloatArray matrix) {
    nativeframe(env, [&] {
        rendercontext& context = requirecurrentcontext();
        context.setprojectionmatrix(readmatrix16(matrix).elements);
    });
}

// The third int is ignored; setfog turns a negative distance into 0.
JNIEXPORT void JNICALL Java_ia_p(JNIEnv* env, jobject, jint colour, jint distance, jint) {
    nativeframe(env, [&] { requirecurrentcontext().setfog(static_cast<uint32_t>(colour), distance); });
}

// Changes the blend values and fogcolour without saving the old fog colour and without turning the
// blend on.
JNIEXPORT void JNICALL Java_ia_RA(JNIEnv* env, jobject, jint offset, jint colour, jint range, jint) {
    nativeframe(env, [&] {
        requirecurrentcontext().setheightblendvalues(offset, static_cast<uint32_t>(colour), range);
    });
}

// Saves the fog colour, then sets the blend values and turns the blend on.
JNIEXPORT void JNICALL Java_ia_va(JNIEnv* env, jobject, jint offset, jint colour, jint range, jint) {
    nativeframe(env, [&] {
        requirecurrentcontext().enableheightblend(offset, static_cast<uint32_t>(colour), range);
    });
}

// Restores the colour saved by the last enable.
JNIEXPORT void JNICALL Java_ia_ra(JNIEnv* env, jobject) {
    nativeframe(env, [&] { disableheightblend(requirecurrentcontext()); });
}

// The top byte of colour is ignored.
JNIEXPORT void JNICALL Java_ia_FA(JNIEnv* env, jobject, jint colour, jfloat sunlit, jfloat sunback,
                                  jfloat x, jfloat y, jfloat z) {
    nativeframe(env, [&] {
        setsun(requirecurrentcontext(), static_cast<uint32_t>(colour), sunlit, sunback, x, y, z);
    });
}

// Stored as given, with no clamp.
JNIEXPORT void JNICALL Java_ia_ka(JNIEnv* env, jobject, jfloat ambient) {
    nativeframe(env, [&] { requirecurrentcontext().ambient = ambient; });
}

JNIEXPORT void JNICALL Java_ia_E(JNIEnv* env, jobject, jint count, jintArray lights,
                                 jfloatArray intensities) {
    nativeframe(env, [&] {
        rendercontext& context = requirecurrentcontext();
        // n only decides whether the arrays are read; setlights gets the raw count and caps it
        // again.
        const int32_t n = count > 4 ? 4 : count;
        if (n <= 0) {
            context.setlights(count, nullptr, nullptr);  // reads no light
            return;
        }
        // Pinning waits until both lengths are required: 5 ints and one float per light, which is
        // 15 and 3 for three lights.
        checkedpin<jint, pinmode::abort> lightwords(lights, deferpin);
        checkedpin<jfloat, pinmode::abort> factors(intensities, deferpin);
        lightwords.require(5 * static_cast<int64_t>(n));
        factors.require(n);
        lightwords.pin();
        factors.pin();
        context.setlights(count, lightwords.elements, factors.elements);
    });
}

// Size 100 gives shift 6.
JNIEXPORT void JNICALL Java_ia_j(JNIEnv* env, jobject, jint size) {
    nativeframe(env, [&] { setshadowsize(requirecurrentcontext(), size); });
}

// Reads and resets a counter: cannot fail, so no frame.
JNIEXPORT jint JNICALL Java_ia_H(JNIEnv*, jobject) {
    // Each call returns the models drawn since the previous call.
    jint drawn = drawnmodels;
    drawnmodels = 0;
    return drawn;
}

// Returns 0 whatever the state.
JNIEXPORT jint JNICALL Java_ia_J(JNIEnv*, jobject) { return 0; }

// Settings the software renderer has no use for.
JNIEXPORT void JNICALL Java_ia_c(JNIEnv* env, jobject, jboolean) { nativeframe(env, [] {}); }
// The empty bodies still run inside nativeframe, like the setters above; every argument is
// ignored.
JNIEXPORT void JNICALL Java_ia_X(JNIEnv* env, jobject) { nativeframe(env, [] {}); }
JNIEXPORT void JNICALL Java_ia_KA(JNIEnv* env, jobject, jint, jint, jint, jint, jint) {
    nativeframe(env, [] {});
}
JNIEXPORT void JNICALL Java_ia_oa(JNIEnv* env, jobject, jint, jint, jint, jint, jint, jint, jint, jint,
                                  jint) {
    nativeframe(env, [] {});
}

}  // extern "C"

extern "C" {

// Points the current context at the memorypool bound to the Java pool object, replacing the pool
// it held before.
JNIEXPORT void JNICALL Java_ia_fa(JNIEnv* env, jobject, jobject pool) {
    nativeframe(env, [&] {
        rendercontext& context = requirecurrentcontext();
        context.pool = getnativeid<javaclass::fa, memorypool>(env, pool);
    });
}

// Reads a counter: cannot fail, so no frame.
JNIEXPORT jint JNICALL Java_ia_XA(JNIEnv*, jobject) { return totalallocated; }

}  // extern "C"
