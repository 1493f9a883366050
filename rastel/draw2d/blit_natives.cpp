// The sprite draws of Java class `ga`. With no colour buffer bound they
// return quietly; codes out of range draw nothing and raise nothing. A
// handle of 0 that a draw would use raises NullPointerException.
#include <jni.h>

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/sprite.h"
#include "rastel/draw2d/blitscaled.h"
#include "rastel/draw2d/blitsprite.h"
#include "rastel/draw2d/blittransformed.h"
#include "rastel/draw2d/spanmask.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

namespace {

// The context when a colour buffer is bound, else null: nothing to draw.
const rendercontext* colourtarget() {
    const rendercontext& context = requirecurrentcontext();
    return context.colourbuffer != nullptr ? &context : nullptr;
}

// Calls the family member for the codes, if there is one, on the sprite.
void drawwith(spritedraw draw, jlong handle, const blitrecord& record) {
    if (draw != nullptr) draw(requirehandle<sprite>(handle), record);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_ga_f(JNIEnv* env, jobject, jlong handle, jint x, jint y, jint op, jint colour,
                                 jint blend) {
    nativeframe(env, [&] {
        if (colourtarget() == nullptr) return;
        drawwith(chooseblitsprite(op, blend), handle, {x, y, 0.0f, uint32_t(colour), 0, 0});
    });
}

JNIEXPORT void JNICALL Java_ga_ia(JNIEnv* env, jobject, jlong handle, jint x, jint y, jint width, jint height,
                                  jint op, jint colour, jint blend) {
    nativeframe(env, [&] {
        if (colourtarget() == nullptr) return;  // the clip stays untouched
        drawwith(choosetilesprite(op, blend), handle, {x, y, 0.0f, uint32_t(colour), width, height});
    });
}

JNIEXPORT void JNICALL Java_ga_L(JNIEnv* env, jobject, jlong handle, jint x, jint y, jlong mask, jint maskx,
                                 jint masky) {
    nativeframe(env, [&] {
        if (colourtarget() == nullptr) return;
        const sprite& image = requirehandle<sprite>(handle);
        const maskedblitrecord record{{x, y, 0.0f, 0, 0, 0}, &requirehandle<spanmask>(mask), maskx, masky};
        blitspritemasked<colourop::plain, blendmode::alphablend>(image, record);
    });
}

JNIEXPORT void JNICALL Java_ga_b(JNIEnv* env, jobject, jlong handle, jint x, jint y, jint width, jint height,
                                 jint op, jint colour, jint blend, jint) {
    nativeframe(env, [&] {
        if (colourtarget() == nullptr) return;
        drawwith(chooseblitspritescaled(op, blend), handle, {x, y, 0.0f, uint32_t(colour), width, height});
    });
}

// One depth for the whole sprite, tested when a depth buffer is bound; without
// one, exactly Java_ga_b.
JNIEXPORT void JNICALL Java_ga_ZA(JNIEnv* env, jobject, jlong handle, jint x, jint y, jint z, jint width, jint height,
                                  jint op, jint colour, jint blend, jint) {
    nativeframe(env, [&] {
        const rendercontext& context = requirecurrentcontext();
        const blitrecord record{x, y, float(z), uint32_t(colour), width, height};
        if (context.colourbuffer == nullptr) return;  // blitspritenull or blitspritescalednull: nothing
        drawwith(context.depthbuffer != nullptr ? chooseblitspritescaleddepth(op, blend) : chooseblitspritescaled(op, blend),
                 handle, record);
    });
}

JNIEXPORT void JNICALL Java_ga_HA(JNIEnv* env, jobject, jlong handle, jfloat x0, jfloat y0, jfloat x1, jfloat y1,
                                  jfloat x2, jfloat y2, jint op, jint colour, jint blend, jint) {
    nativeframe(env, [&] {
        if (colourtarget() == nullptr) return;
        const transformdraw draw = chooseblitspritetransformed(op, blend);
        if (draw == nullptr) return;
        draw(requirehandle<sprite>(handle), transformrecord{x0, x1, x2, y0, y1, y2, uint32_t(colour), nullptr, 0, 0});
    });
}

// The boolean selects copy only when its byte is 1.
JNIEXPORT void JNICALL Java_ga_pa(JNIEnv* env, jobject, jlong handle, jfloat x0, jfloat y0, jfloat x1, jfloat y1,
                                  jfloat x2, jfloat y2, jint, jlong mask, jint maskx, jint masky, jboolean copy) {
    nativeframe(env, [&] {
        if (colourtarget() == nullptr) return;
        const sprite& image = requirehandle<sprite>(handle);
        const transformrecord record{x0, x1, x2, y0, y1, y2, 0, &requirehandle<spanmask>(mask), maskx, masky};
        if (copy == 1) {
            blitspritetransformedmasked<colourop::plain, blendmode::copy>(image, record);
        } else {
            blitspritetransformedmasked<colourop::plain, blendmode::alphablend>(image, record);
        }
    });
}

}  // extern "C"
