/*
 * Draws a sprite onto the parallelogram given by three corners: the top-left (x0, y0), top-right
 * (x1, y1) and bottom-left (x2, y2), with the fourth corner implied. transformsetup works out once
 * per call the clipped bounding box, the per-pixel texel steps in 20.12 fixed point and the texel
 * position of the box's first pixel. drawtransformed then picks one walk specialised on colour
 * operation, blend and the signs of the two row steps. Each row's run is cut to the columns whose
 * texel lies inside the stored pixels, and in the masked variant also to the row's span. Texels
 * are nearest samples: a coordinate shifted right by 12.
 */
#include "rastel/draw2d/blittransformed.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/sprite.h"
#include "rastel/draw2d/spanmask.h"
#include "rastel/draw2d/spriteops.h"

namespace rastel {

namespace {

// A float the SSE conversion can truncate without overflow.
bool fitsint32(float x) { return std::isfinite(x) && x >= -2147483648.0f && x < 2147483648.0f; }
int64_t truncate(float x) { return simd::truncatetoint(x); }

// Steps 1 to 6, in single precision and in the written order; the fixed-point
// values are carried in 64 bits.
struct transformsetup {
    int64_t width, height;        // W and H of the stored pixels
    int64_t col0, row0, cols, rows;
    int64_t dudx, dvdx, dudy, dvdy, ustart, vstart;

    // Returns false when nothing is drawn: no stored pixels, a non-finite corner, a box that
    // misses the clip, a degenerate parallelogram, or steps and offsets too large to convert.
    bool set(const sprite& image, const transformrecord& r, const rendercontext& context) {
        width = image.width;
        height = image.height;
        if (width <= 0 || height <= 0) return false;
        float x0 = r.x0, x1 = r.x1, x2 = r.x2, y0 = r.y0, y1 = r.y1, y2 = r.y2;
        const int64_t fw = int64_t(image.offsetx) + width + image.padright;
        const int64_t fh = int64_t(image.offsety) + height + image.padbottom;
        // When the full frame is larger than the stored pixels, the corners move inward along the
        // frame's two axes: the top-left by the offsets, the top-right down by offsety and left by
        // padright, the bottom-left right by offsetx and up by padbottom.
        if (fw != width || fh != height) {
            const float ax = (r.x1 - r.x0) / float(fw), ay = (r.y1 - r.y0) / float(fw);
            const float bx = (r.x2 - r.x0) / float(fh), by = (r.y2 - r.y0) / float(fh);
            const float ox = float(image.offsetx), oy = float(image.offsety);
            const float pr = float(image.padright), pb = float(image.padbottom);
            x0 = (ox * ax + oy * bx) + r.x0;
            y0 = (ox * ay + oy * by) + r.y0;
            x1 = (oy * bx - pr * ax) + r.x1;
            y1 = (oy * by - pr * ay) + r.y1;
            x2 = (ox * ax - pb * bx) + r.x2;
            y2 = (ox * ay - pb * by) + r.y2;
        }
        for (float v : {x0, x1, x2, y0, y1, y2})
            if (!std::isfinite(v)) return false;
        // The parallelogram's fourth corner, opposite (x0, y0).
        const float x3 = (x1 - x0) + x2, y3 = (y2 - y0) + y1;
        float minx = std::min({x0, x1, x2, x3}), maxx = std::max({x0, x1, x2, x3});
        float miny = std::min({y0, y1, y2, y3}), maxy = std::max({y0, y1, y2, y3});
        minx = std::max(minx, float(context.clipleft));
        maxx = std::min(maxx, float(context.clipright));
        miny = std::max(miny, float(context.cliptop));
        maxy = std::min(maxy, float(context.clipbottom));
        if (minx - maxx >= 0 || miny - maxy >= 0) return false;
        col0 = truncate(minx);
        row0 = truncate(miny);
        // Never past the clip, whatever the rounding of the differences.
        cols = std::min<int64_t>(truncate(maxx - minx), context.clipright - col0);
        rows = std::min<int64_t>(truncate(maxy - miny), context.clipbottom - row0);
        if (rows <= 0 || cols <= 0) return false;
        const float ex1 = x1 - x0, ey1 = y1 - y0, ex2 = x2 - x0, ey2 = y2 - y0;
        // The cross product of the two edges; zero means the corners are collinear and the mapping
        // cannot be inverted.
        const float det = ey2 * ex1 - ex2 * ey1;
        if (det == 0 || !std::isfinite(det)) return false;
        const float inv = 1 / det, ninv = -inv, w = float(width), h = float(height);
        // The inverse edge matrix scaled by W, H and 4096: how far u and v move per pixel in x and
        // in y, in 20.12 fixed point.
        const float steps[4] = {inv * w * ey2 * 4096, ninv * h * ey1 * 4096, ninv * w * ex2 * 4096, h * inv * ex1 * 4096};
        const float sumx = ((x3 + x2) + x1) + x0, sumy = ((y3 + y2) + y1) + y0;
        // The first pixel's centre, minx + 0.5 in 28.4 fixed point, measured from the
        // parallelogram's centre (the mean of its four corners).
        const float fxf = (minx * 16 + 8) - (sumx * 0.25f) * 16, fyf = (miny * 16 + 8) - (sumy * 0.25f) * 16;
        for (float v : {steps[0], steps[1], steps[2], steps[3], fxf, fyf})
            if (!fitsint32(v)) return false;  // beyond 20.12 or 28.4
        dudx = truncate(steps[0]);
        dvdx = truncate(steps[1]);
        dudy = truncate(steps[2]);
        dvdy = truncate(steps[3]);
        const int64_t fx = truncate(fxf), fy = truncate(fyf);
        // The centre maps to half the stored size, so 2048 * (W & ~1) is W / 2 texels in 20.12
        // when W is even. For W = 5 it gives 8192, which is 2.0 texels. The 28.4 offset times the
        // 20.12 step has 16 fraction bits, and >> 4 brings it back to 12.
        ustart = ((fy * dudy) >> 4) + 2048 * (width & ~int64_t(1)) + ((fx * dudx) >> 4);
        vstart = ((fy * dvdy) >> 4) + 2048 * (height & ~int64_t(1)) + ((fx * dvdx) >> 4);
        return true;
    }
};

// Rounds toward negative infinity for either sign of b.
int64_t floordiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
int64_t ceildiv(int64_t a, int64_t b) { return -floordiv(-a, b); }

// Columns [first, end) of a row where 0 <= c + i s < limit, cut to the
// row's columns; the sign of s is fixed per loop.
template <int sign>
void cutrun(int64_t c, int64_t s, int64_t limit, int64_t& first, int64_t& end) {
    // A zero step keeps the coordinate fixed along the row, so the whole run either stays or goes.
    if constexpr (sign == 0) {
        if (c < 0 || c >= limit) end = first;  // tested once against both bounds
    } else if constexpr (sign > 0) {
        first = std::max(first, ceildiv(-c, s));
        end = std::min(end, ceildiv(limit - c, s));
    } else {
        first = std::max(first, ceildiv(c - limit + 1, -s));
        end = std::min(end, floordiv(c, -s) + 1);
    }
}

// Maps a step's sign to the mode field value that the walk's sign parameters expect.
int signof(int64_t s) { return s < 0 ? 0 : s == 0 ? 1 : 2; }
// u's case adds 3: one texel per pixel along a row of fixed v, where the
// texels of four pixels lie side by side.
int ucase(int64_t dudx, int64_t dvdx) { return dudx == 4096 && dvdx == 0 ? 3 : signof(dudx); }

struct transformmode {
    colourop op;
    blendmode blend;
    int usign, vsign;  // 0 negative, 1 zero, 2 positive; usign 3 as ucase says
    using word = modeword<transformmode, modefield<&transformmode::op, 5>, modefield<&transformmode::blend, 3>,
                          modefield<&transformmode::usign, 4>, modefield<&transformmode::vsign, 3>>;
};

// The row walk of one sign case; masked limits each run to its row's span.
template <colourop op, blendmode blend, int usign, int vsign, bool masked>
void walk(const sprite& image, const transformrecord& record, const transformsetup& t, const rendercontext& context) {
    const colourterms k = colourterms::from(record.colour);
    const int64_t ulimit = t.width * 4096, vlimit = t.height * 4096;
    const int64_t maskrowcount = masked ? record.mask->rows(maskrows::height) : 0;
    for (int64_t r = 0; r < t.rows; ++r) {
        int64_t first = 0, end = t.cols;
        if constexpr (masked) {
            const int64_t m = t.row0 + r - record.masky;
            if (m < 0) continue;
            // m grows with r, so once past the mask's rows no later row can have a span.
            if (m >= maskrowcount) break;  // every later row lies further down the mask
            const maskspan span = record.mask->span(int32_t(m), record.maskx);
            first = std::max(first, span.start - t.col0);
            end = std::min(end, span.end - t.col0);
        }
        const int64_t ur = t.ustart + r * t.dudy, vr = t.vstart + r * t.dvdy;
        // Case 3 is a positive step, so it is cut as sign 1.
        cutrun<std::min(usign, 2) - 1>(ur, t.dudx, ulimit, first, end);
        cutrun<vsign - 1>(vr, t.dvdx, vlimit, first, end);
        if (end <= first) continue;
        // u and v at the run's first column, all in 20.12.
        int64_t u = ur + first * t.dudx, v = vr + first * t.dvdx;
        uint32_t* destination = context.colourbuffer + (t.row0 + r) * context.width + t.col0;
        // The texel step pixels past the current u and v.
        auto texel = [&](int64_t step) -> const uint32_t& {
            return image.pixels[((v + step * t.dvdx) >> 12) * t.width + ((u + step * t.dudx) >> 12)];
        };
        // With dudx exactly 4096 and dvdx zero, the run's texels are consecutive in one stored
        // row, so a plain copy is a single memcpy.
        if constexpr (usign == 3 && op == colourop::plain && blend == blendmode::copy) {
            std::memcpy(destination + first, &texel(0), size_t(end - first) * 4);  // the texels as they are
            continue;
        }
        int64_t i = first;
        // Four texels fetched, then blended as four single pixels.
        for (; i + 4 <= end; i += 4) {
            // In case 3 the four texels lie side by side and are loaded together; otherwise each
            // is fetched by its own step.
            const simd::i4 s = usign == 3 ? simd::loadunaligned(&texel(0))
                                          : _mm_set_epi32(int32_t(texel(3)), int32_t(texel(2)), int32_t(texel(1)),
                                                          int32_t(texel(0)));
            const simd::i4 d = readsdestination<blend> ? simd::loadunaligned(destination + i) : _mm_setzero_si128();
            simd::storeunaligned(destination + i, spritepixelsfour<op, blend>(s, d, k));
            // A zero step never changes the coordinate, so the update is skipped.
            if constexpr (usign != 1) u += 4 * t.dudx;
            if constexpr (vsign != 1) v += 4 * t.dvdx;
        }
        for (; i < end; ++i) {
            // The last columns of the run, fewer than four, one at a time.
            destination[i] = spritepixel<op, blend>(image.pixels[(v >> 12) * t.width + (u >> 12)], destination[i], k);
            if constexpr (usign != 1) u += t.dudx;
            if constexpr (vsign != 1) v += t.dvdx;
        }
    }
}

// The table entry for each transformmode: the walk specialised on all four fields.
template <bool masked>
struct transformmembers {
    using draw = void (*)(const sprite&, const transformrecord&, const transformsetup&, const rendercontext&);
    template <transformmode m>
    static constexpr draw member() {
        return &walk<m.op, m.blend, m.usign, m.vsign, masked>;
    }
};

template <bool masked>
void drawtransformed(colourop op, blendmode blend, const sprite& image, const transformrecord& record) {
    const rendercontext& context = *currentcontext;
    transformsetup t;
    if (!t.set(image, record, context)) return;
    // The setup's steps choose the walk once per draw; every row then runs without per-pixel
    // branching on the mode.
    choosemember<transformmode, transformmembers<masked>>({op, blend, ucase(t.dudx, t.dvdx), signof(t.dvdx)})(
        image, record, t, context);
}

// The member table for Java's codes, used by chooseblitspritetransformed.
struct plainmembers {
    template <spritemode m>
    static constexpr transformdraw member() {
        return &blitspritetransformed<m.op, m.blend>;
    }
};

}  // namespace

template <colourop op, blendmode blend>
void blitspritetransformed(const sprite& image, const transformrecord& record) {
    drawtransformed<false>(op, blend, image, record);
}

template <colourop op, blendmode blend>
void blitspritetransformedmasked(const sprite& image, const transformrecord& record) {
    drawtransformed<true>(op, blend, image, record);
}

// The two masked members that Java_ga_pa calls, instantiated here because their templates are
// defined only in this file.
template void blitspritetransformedmasked<colourop::plain, blendmode::copy>(const sprite&, const transformrecord&);
template void blitspritetransformedmasked<colourop::plain, blendmode::alphablend>(const sprite&, const transformrecord&);

// Null when a code is out of range; Java_ga_HA then draws nothing.
transformdraw chooseblitspritetransformed(int32_t op, int32_t blend) {
    return choosespritemember<plainmembers>(op, blend);
}

}  // namespace rastel
