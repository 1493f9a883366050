// JNI natives of Java classes `r` (coverage glyphs), `ea` (ink glyphs) and
// `wa` (palette glyphs). Draws go into the current context; a glyph the set
// cannot draw draws nothing, so text with one bad glyph draws the rest.
#include <jni.h>

#include "rastel/canvas/rendercontext.h"
#include "rastel/draw2d/glyphset.h"
#include "rastel/draw2d/glyphset_build.h"
#include "rastel/draw2d/spanmask.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/jni/replacenativeid.h"

using namespace rastel;

namespace {

// The set this object holds (NullPointerException when none) once a
// context is current.
template <class javaclass, class T = glyphset>
const T& drawingset(JNIEnv* env, jobject self) {
    // Called only for its check, and its result is dropped. It runs before the object's id is
    // read, so a missing context is reported ahead of a missing set.
    requirecurrentcontext();
    return requirenativeid<javaclass, T>(env, self);
}

// A null `ua` object raises NullPointerException; a released mask (0)
// leaves the draw unmasked.
const spanmask* maskof(JNIEnv* env, jobject mask) {
    return needsdata(getnativeid<javaclass::ua, spanmask>(env, mask));
}

// Frees the object's native set of type T and clears its id, all inside one nativeframe. T must be
// the type the id was built with, since delete runs through that type.
template <class javaclass, class T>
void destroy(JNIEnv* env, jobject self) {
    nativeframe(env, [&] {
        T* old = getnativeid<javaclass, T>(env, self);
        // This comes before the delete and the clearing, so if it leaves the frame early the set
        // stays allocated and still attached to the object.
        refuseinuse(old);
        delete old;
        // Cleared so the Java object no longer names freed memory. A later destroy reads nullptr,
        // and delete on nullptr does nothing.
        setnativeid<javaclass>(env, self, nullptr);
    });
}

// r and ea share the set and its build; they differ in their three draws.
template <class javaclass>
void build(JNIEnv* env, jobject self, jobject pool, jobjectArray images, jintArray widths, jintArray heights,
           jintArray xoffsets, jintArray yoffsets) {
    nativeframe(env, [&] {
        // buildglyphset finishes before replacenativeid is entered, so a build that fails leaves
        // the object's previous id untouched.
        replacenativeid<javaclass>(env, self, buildglyphset(env, pool, images, widths, heights, xoffsets, yoffsets));
    });
}

// draw is a const member pointer of glyphset taking (glyph, x, y, colour); one instantiation per
// Java method covers the four unmasked r and ea draws.
template <class javaclass, auto draw>
void drawglyph(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour) {
    // The jint colour is converted modulo 2^32, so its bits are kept: -1 becomes 0xFFFFFFFF.
    nativeframe(env, [&] { (drawingset<javaclass>(env, self).*draw)(glyph, x, y, uint32_t(colour)); });
}

template <class javaclass, auto draw>
void drawglyphmasked(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour, jobject mask, jint maskx,
                     jint masky) {
    nativeframe(env, [&] {
        // The set is fetched before maskof runs, so an object without a set fails before its mask
        // argument is examined.
        const glyphset& set = drawingset<javaclass>(env, self);
        (set.*draw)(glyph, x, y, uint32_t(colour), maskof(env, mask), maskx, masky);
    });
}

}  // namespace

extern "C" {

// ---- r: coverage ----

JNIEXPORT void JNICALL Java_r_D(JNIEnv* env, jobject self, jint, jobject pool, jobjectArray images,
                                jintArray widths, jintArray heights, jintArray xoffsets, jintArray yoffsets) {
    // The leading int argument is ignored. r and ea build through the same template and differ
    // only in the class whose id is replaced.
    build<javaclass::r>(env, self, pool, images, widths, heights, xoffsets, yoffsets);
}

JNIEXPORT void JNICALL Java_r_o(JNIEnv* env, jobject self) { destroy<javaclass::r, glyphset>(env, self); }

// The trailing int argument is ignored, here and in every other draw of r and ea.
JNIEXPORT void JNICALL Java_r_HA(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour, jint) {
    drawglyph<javaclass::r, &glyphset::drawcoverage>(env, self, glyph, x, y, colour);
}

JNIEXPORT void JNICALL Java_r_V(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour, jint,
                                jobject mask, jint maskx, jint masky) {
    drawglyphmasked<javaclass::r, &glyphset::drawcoveragemasked>(env, self, glyph, x, y, colour, mask, maskx, masky);
}

JNIEXPORT void JNICALL Java_r_ua(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour, jint) {
    drawglyph<javaclass::r, &glyphset::drawcoveragerotated>(env, self, glyph, x, y, colour);
}

// ---- ea: ink ----

JNIEXPORT void JNICALL Java_ea_X(JNIEnv* env, jobject self, jint, jobject pool, jobjectArray images,
                                 jintArray widths, jintArray heights, jintArray xoffsets, jintArray yoffsets) {
    build<javaclass::ea>(env, self, pool, images, widths, heights, xoffsets, yoffsets);
}

JNIEXPORT void JNICALL Java_ea_o(JNIEnv* env, jobject self) { destroy<javaclass::ea, glyphset>(env, self); }

JNIEXPORT void JNICALL Java_ea_HA(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour, jint) {
    drawglyph<javaclass::ea, &glyphset::drawtinted>(env, self, glyph, x, y, colour);
}

JNIEXPORT void JNICALL Java_ea_oa(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour, jint,
                                  jobject mask, jint maskx, jint masky) {
    drawglyphmasked<javaclass::ea, &glyphset::drawtintedmasked>(env, self, glyph, x, y, colour, mask, maskx, masky);
}

JNIEXPORT void JNICALL Java_ea_ua(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour, jint) {
    drawglyph<javaclass::ea, &glyphset::drawtintedrotated>(env, self, glyph, x, y, colour);
}

// ---- wa: palette; flat counts as true only when its byte is 1 ----

JNIEXPORT void JNICALL Java_wa_r(JNIEnv* env, jobject self, jint, jobject pool, jobjectArray images,
                                 jintArray palette, jintArray widths, jintArray heights, jintArray xoffsets,
                                 jintArray yoffsets) {
    nativeframe(env, [&] {
        // As in build, the palette set is complete before the id is replaced, so a failed build
        // keeps the old id.
        replacenativeid<javaclass::wa>(
            env, self, buildpaletteglyphset(env, pool, images, palette, widths, heights, xoffsets, yoffsets));
    });
}

// Destroyed as paletteglyphset, the type wa's id is built with, where r and ea use glyphset.
JNIEXPORT void JNICALL Java_wa_o(JNIEnv* env, jobject self) { destroy<javaclass::wa, paletteglyphset>(env, self); }

JNIEXPORT void JNICALL Java_wa_HA(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour, jboolean flat) {
    nativeframe(env, [&] {
        // The palette draws call the set directly rather than through drawglyph, because each one
        // takes the extra flat flag after the colour.
        drawingset<javaclass::wa, paletteglyphset>(env, self).draw(glyph, x, y, uint32_t(colour), flat == 1);
    });
}

JNIEXPORT void JNICALL Java_wa_OA(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour,
                                  jboolean flat, jobject mask, jint maskx, jint masky) {
    nativeframe(env, [&] {
        const paletteglyphset& set = drawingset<javaclass::wa, paletteglyphset>(env, self);
        // Same order as the masked r and ea draws: the set is looked up first, then the mask.
        set.drawmasked(glyph, x, y, uint32_t(colour), flat == 1, maskof(env, mask), maskx, masky);
    });
}

JNIEXPORT void JNICALL Java_wa_ua(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour, jboolean flat) {
    nativeframe(env, [&] {
        drawingset<javaclass::wa, paletteglyphset>(env, self).drawrotated(glyph, x, y, uint32_t(colour), flat == 1);
    });
}

}  // extern "C"
