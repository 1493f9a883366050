// Creation, destruction, queries and pixel copies of sprites (Java class
// `ga`). Sprites travel as long handles; regions are cut to the buffers they
// touch, and Java arrays are checked before they are pinned.
#include <jni.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "rastel/canvas/cutrect.h"
#include "rastel/canvas/pixelblock.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/sprite.h"
#include "rastel/jni/arraychecks.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

namespace {

struct spritedeleter {
    void operator()(sprite* made) const { destroysprite(made); }
};

// Record, clear, allocate, fill, then "nativeid": a failure on the way frees
// the new sprite and leaves the field as it was. A sprite the object held
// before is destroyed once the new one is bound.
template <class Fill>
void makesprite(JNIEnv* env, jobject self, int32_t width, int32_t height, Fill&& fill) {
    std::unique_ptr<sprite, spritedeleter> made(createsprite(width, height));
    fill(*made);
    sprite* old = getnativeid<javaclass::ga, sprite>(env, self);
    setnativeid<javaclass::ga>(env, self, made.get());
    made.release();
    destroysprite(old);
}

// The bound colour buffer, or the base exception the sprite copies raise.
uint32_t* requirecolourbuffer(const rendercontext& context) {
    if (context.colourbuffer == nullptr) throw new Exception("No colour buffer");
    return context.colourbuffer;
}

jsize requirelength(JNIEnv* env, jarray array) {
    if (array == nullptr) throw new NullPointerException();
    return env->GetArrayLength(array);
}

// The rows of index (and alpha) bytes a palette sprite reads, and the
// largest index among them; the palette must hold every one.
int32_t largestindex(const uint8_t* indices, int64_t scanline, int32_t width, int32_t height) {
    int32_t largest = -1;
    for (int32_t r = 0; r < height; ++r)
        for (int32_t i = 0; i < width; ++i) largest = std::max<int32_t>(largest, indices[r * scanline + i]);
    return largest;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_ga_OA(JNIEnv* env, jobject self, jint, jint width, jint height) {
    nativeframe(env, [&] { makesprite(env, self, width, height, [](sprite&) {}); });
}

JNIEXPORT void JNICALL Java_ga_R(JNIEnv* env, jobject self, jint, jintArray pixels, jint, jint scanline, jint width,
                                 jint height, jboolean opaque) {
    nativeframe(env, [&] {
        pixelblockbytes(width, height);  // bad sizes raise before the array is looked at
        checkrows(requirelength(env, pixels), 0, scanline, width, height);
        arrayelements<jint, pinmode::abort> pinned(pixels);
        makesprite(env, self, width, height, [&](sprite& made) {
            made.copypixels(opaque != 0, reinterpret_cast<const uint32_t*>(pinned.elements), scanline);
        });
    });
}

JNIEXPORT void JNICALL Java_ga_ca(JNIEnv* env, jobject self, jint, jintArray palette, jbyteArray indices,
                                  jbyteArray alpha, jint, jint scanline, jint width, jint height) {
    nativeframe(env, [&] {
        pixelblockbytes(width, height);
        const jsize palettelength = requirelength(env, palette);
        checkrows(requirelength(env, indices), 0, scanline, width, height);
        if (alpha != nullptr) checkrows(env->GetArrayLength(alpha), 0, scanline, width, height);
        arrayelements<jbyte, pinmode::abort> index(indices);
        const auto* bytes = reinterpret_cast<const uint8_t*>(index.elements);
        const int32_t largest = largestindex(bytes, scanline, width, height);
        if (largest >= palettelength) throw new ArrayIndexOutOfBoundsException(largest, palettelength);
        arrayelements<jint, pinmode::abort> colours(palette);
        arrayelements<jbyte, pinmode::abort> alphas(alpha);  // null pins nothing: the palette-only rule
        makesprite(env, self, width, height, [&](sprite& made) {
            made.frompalette(bytes, reinterpret_cast<const uint32_t*>(colours.elements),
                             reinterpret_cast<const uint8_t*>(alphas.elements), scanline);
        });
    });
}

JNIEXPORT void JNICALL Java_ga_la(JNIEnv* env, jobject self, jlong handle, jint) {
    nativeframe(env, [&] {
        destroysprite(longtopointer<sprite>(handle));  // 0 destroys nothing
        setnativeid<javaclass::ga>(env, self, nullptr);
    });
}

JNIEXPORT jint JNICALL Java_ga_t(JNIEnv* env, jobject, jlong handle) {
    return nativeframe<jint>(env, [&] { return requirehandle<sprite>(handle).width; });
}

JNIEXPORT jint JNICALL Java_ga_ka(JNIEnv* env, jobject, jlong handle) {
    return nativeframe<jint>(env, [&] { return requirehandle<sprite>(handle).fullwidth(); });
}

JNIEXPORT jint JNICALL Java_ga_g(JNIEnv* env, jobject, jlong handle) {
    return nativeframe<jint>(env, [&] { return requirehandle<sprite>(handle).height; });
}

JNIEXPORT jint JNICALL Java_ga_F(JNIEnv* env, jobject, jlong handle) {
    return nativeframe<jint>(env, [&] { return requirehandle<sprite>(handle).fullheight(); });
}

JNIEXPORT void JNICALL Java_ga_E(JNIEnv* env, jobject, jlong handle, jint offsetx, jint offsety, jint padright,
                                 jint padbottom) {
    nativeframe(env, [&] {
        sprite& target = requirehandle<sprite>(handle);
        target.offsetx = offsetx;
        target.offsety = offsety;
        target.padright = padright;
        target.padbottom = padbottom;
    });
}

JNIEXPORT void JNICALL Java_ga_XA(JNIEnv* env, jobject, jlong handle, jintArray out) {
    nativeframe(env, [&] {
        const sprite& source = requirehandle<sprite>(handle);
        withfour(out, [&](jint* four) {
            four[0] = source.offsetx;
            four[1] = source.offsety;
            four[2] = source.padright;
            four[3] = source.padbottom;
        });
    });
}

// Only the part of the region inside the sprite is written, and the array
// is checked for exactly the rows that part reads.
JNIEXPORT void JNICALL Java_ga_JA(JNIEnv* env, jobject, jlong handle, jint x, jint y, jint width, jint height,
                                  jintArray data, jint offset, jint scanline) {
    nativeframe(env, [&] {
        sprite& target = requirehandle<sprite>(handle);
        checkedpin<jint, pinmode::copyback> pinned(data, deferpin);
        const rectpart part = cutrect(x, y, width, height, 0, 0, target.width, target.height);
        const int64_t first = int64_t(offset) + int64_t(part.row) * scanline + part.column;
        checkrows(pinned.length, first, scanline, part.width, part.height);
        if (part.empty()) return;
        pinned.pin();
        target.copyrows(part.x, part.y, part.width, part.height,
                        reinterpret_cast<const uint32_t*>(pinned.elements) + first, scanline, false);
    });
}

// Copies, made opaque, where the source lies in the target and the
// destination in the sprite.
JNIEXPORT void JNICALL Java_ga_B(JNIEnv* env, jobject, jlong handle, jint x, jint y, jint width, jint height,
                                 jint srcx, jint srcy) {
    nativeframe(env, [&] {
        const rendercontext& context = requirecurrentcontext();
        sprite& target = requirehandle<sprite>(handle);
        const uint32_t* colour = requirecolourbuffer(context);
        // The target's edges seen from the sprite's side of the copy.
        const int64_t shiftx = int64_t(x) - srcx, shifty = int64_t(y) - srcy;
        const rectpart part = cutrect(x, y, width, height, std::max<int64_t>(0, shiftx), std::max<int64_t>(0, shifty),
                                      std::min<int64_t>(target.width, shiftx + context.width),
                                      std::min<int64_t>(target.height, shifty + context.height));
        if (part.empty()) return;
        target.copyrows(part.x, part.y, part.width, part.height,
                        colour + (part.y - shifty) * context.width + (part.x - shiftx), context.width, true);
    });
}

// Sprite pixels whose source pixel lies outside the target keep their alpha.
JNIEXPORT void JNICALL Java_ga_q(JNIEnv* env, jobject, jlong handle, jint x, jint y, jint channel) {
    nativeframe(env, [&] {
        const rendercontext& context = requirecurrentcontext();
        sprite& target = requirehandle<sprite>(handle);
        const uint32_t* colour = requirecolourbuffer(context);
        if (channel < 0 || channel > 3) throw new IllegalArgumentException("");
        const rectpart part = cutrect(x, y, target.width, target.height, 0, 0, context.width, context.height);
        if (part.empty()) return;
        target.region(part.column, part.row, part.width, part.height)
            .setalpha(part.width, part.height, colour + int64_t(part.y) * context.width + part.x, context.width,
                      channel);
    });
}

}  // extern "C"

// Not bound by the JVM: a C++ function whose name carries its parameter
// types. Makes a sprite from the region (x, y, width, height) of the bound
// colour buffer; pixels whose source lies outside the target are 0.
JNIEXPORT void Java_ga_m(JNIEnv* env, jobject self, jobject, jobject, jint x, jint y, jint width, jint height,
                         jboolean opaque) {
    nativeframe(env, [&] {
        const rendercontext& context = requirecurrentcontext();
        const uint32_t* colour = requirecolourbuffer(context);
        makesprite(env, self, width, height, [&](sprite& made) {
            const rectpart part = cutrect(x, y, width, height, 0, 0, context.width, context.height);
            if (part.width != width || part.height != height)
                std::memset(made.pixels, 0, size_t(width) * size_t(height) * 4);
            if (part.empty()) return;
            made.copyrows(part.column, part.row, part.width, part.height,
                          colour + int64_t(part.y) * context.width + part.x, context.width, opaque != 0);
        });
    });
}
