// Render target, clip, viewport, scroll and pixel copies of Java class `ia`;
// all work on the current context.
#include <jni.h>

#include "platform/support/jnisupport.h"
#include "rastel/canvas/canvas.h"
#include "rastel/canvas/depthtarget.h"
#include "rastel/canvas/pixelcopy.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/scroll.h"
#include "rastel/canvas/viewport.h"
#include "rastel/canvas/sprite.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/jni/arraychecks.h"

using namespace rastel;

namespace {

// The Java int[] of width * height elements; sizes are checked first.
jintArray newpixelarray(JNIEnv* env, int32_t width, int32_t height) {
    // Negative sizes are rejected before multiplying. The 64-bit product keeps 65536 x 65536 =
    // 4294967296 from wrapping, and any count above INT32_MAX is reported as OutOfMemory instead
    // of producing a short array.
    if (width < 0 || height < 0) throw new IllegalArgumentException("negative size");
    const int64_t elements = int64_t(width) * height;
    if (elements > INT32_MAX) throw new OutOfMemory("native(pixels)");
    jintArray array = env->NewIntArray(jsize(elements));
    // The VM's OutOfMemoryError is pending: raising another would be a JNI
    // call with an exception pending.
    if (array == nullptr) throw jnisupport::javapending{};
    return array;
}

}  // namespace

extern "C" {

// A null Java canvas binds no target. Otherwise the canvas's native object becomes the current
// context's target.
JNIEXPORT void JNICALL Java_ia_n(JNIEnv* env, jobject, jobject javacanvas) {
    nativeframe(env, [&] {
        rendercontext& context = requirecurrentcontext();
        canvas* target = javacanvas != nullptr ? getnativeid<javaclass::c, canvas>(env, javacanvas) : nullptr;
        context.bindcanvas(target);
    });
}

JNIEXPORT void JNICALL Java_ia_da(JNIEnv* env, jobject, jlong spritehandle, jlong depthhandle) {
    nativeframe(env, [&] {
        requirecurrentcontext().bindsprite(longtopointer<sprite>(spritehandle), longtopointer<depthtarget>(depthhandle));
    });
}

// Resets the clip to the whole bound target. A 640 x 480 target gives left 0, top 0, right 640 and
// bottom 480, with right and bottom exclusive. With nothing bound, the clip takes whatever width
// and height hold.
JNIEXPORT void JNICALL Java_ia_a(JNIEnv* env, jobject) {
    nativeframe(env, [&] {
        rendercontext& context = requirecurrentcontext();
        context.clipleft = 0;
        context.cliptop = 0;
        context.clipright = context.width;
        context.clipbottom = context.height;
    });
}

JNIEXPORT void JNICALL Java_ia_JA(JNIEnv* env, jobject, jint left, jint top, jint right, jint bottom) {
    nativeframe(env, [&] { requirecurrentcontext().setclip(left, top, right, bottom); });
}

JNIEXPORT void JNICALL Java_ia_V(JNIEnv* env, jobject, jint left, jint top, jint right, jint bottom) {
    nativeframe(env, [&] { requirecurrentcontext().intersectclip(left, top, right, bottom); });
}

// The context's four clip values are written into the Java array through withfour.
JNIEXPORT void JNICALL Java_ia_TA(JNIEnv* env, jobject, jintArray destination) {
    nativeframe(env, [&] {
        rendercontext& context = requirecurrentcontext();
        withfour(destination, [&](jint* four) { context.getclip(four); });
    });
}

JNIEXPORT void JNICALL Java_ia_W(JNIEnv* env, jobject) {
    nativeframe(env, [&] { requirecurrentcontext().resetviewport(); });
}

// The viewport is a single process-wide value, not part of the context. The current depth range is
// kept, and only the position and size are clamped to the current target's width and height.
JNIEXPORT void JNICALL Java_ia_pa(JNIEnv* env, jobject, jint x, jint y, jint width, jint height) {
    nativeframe(env, [&] {
        rendercontext& context = requirecurrentcontext();
        // The span fillers clip only to the viewport: keep it on the target.
        setviewport(clampviewport({x, y, width, height, viewport.mindepth, viewport.maxdepth}, context.width,
                                  context.height));
    });
}

// The context is required only so that a missing context throws. The four values come from the
// global viewport.
JNIEXPORT void JNICALL Java_ia_PA(JNIEnv* env, jobject, jintArray destination) {
    nativeframe(env, [&] {
        requirecurrentcontext();
        withfour(destination, [&](jint* four) {
            four[0] = viewport.x;
            four[1] = viewport.y;
            four[2] = viewport.width;
            four[3] = viewport.height;
        });
    });
}

// Only the depth range changes; the viewport's position and size stay as they were.
JNIEXPORT void JNICALL Java_ia_UA(JNIEnv* env, jobject, jfloat mindepth, jfloat maxdepth) {
    nativeframe(env, [&] {
        requirecurrentcontext();
        setviewport({viewport.x, viewport.y, viewport.width, viewport.height, mindepth, maxdepth});
    });
}

JNIEXPORT void JNICALL Java_ia_g(JNIEnv* env, jobject, jint dx, jint dy) {
    nativeframe(env, [&] { scrollboundbuffers(requirecurrentcontext(), dx, dy); });
}

// A missing colour buffer throws before any Java array is created. The pixels are then read into
// the pinned new array, which is what Java receives.
JNIEXPORT jintArray JNICALL Java_ia_Y(JNIEnv* env, jobject, jint x, jint y, jint width, jint height) {
    return nativeframe<jintArray>(env, [&] {
        rendercontext& context = requirecurrentcontext();
        if (context.colourbuffer == nullptr) throw new Exception("No colour buffer");
        jintArray array = newpixelarray(env, width, height);
        criticalarray<jint, pinmode::copyback> pinned(array);
        readpixels(context, x, y, width, height, pinned.elements);
        return array;
    });
}

JNIEXPORT void JNICALL Java_ia_xa(JNIEnv* env, jobject, jint x, jint y, jint width, jint height, jintArray pixels,
                                  jint offset, jint scansize) {
    nativeframe(env, [&] {
        rendercontext& context = requirecurrentcontext();
        // Pinning is deferred so that checkwritepixels can test the rectangle, offset and scansize
        // against the array length first. A rejected argument therefore throws while nothing is
        // pinned.
        checkedpin<jint, pinmode::abort> pinned(pixels, deferpin);
        checkwritepixels(context, x, y, width, height, pinned.length, offset, scansize);
        pinned.pin();
        writepixels(context, x, y, width, height, pinned.elements, pinned.length, offset, scansize);
    });
}

}  // extern "C"
