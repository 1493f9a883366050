/*
 * Draws screen-space primitives without projection: flat 2D triangles and thick lines in one
 * colour, and Gouraud triangles routed by which buffers are bound. Each entry fills a
 * trianglerecord for a triangle setup, which fills a spanrecord and calls the filler named in its
 * template argument. Each filler runs spanframe over a span struct that reads the record in its
 * constructor and handles one row in drawrow.
 */
#include "rastel/raster/screenprimitives.h"

#include <cstdlib>

#include "rastel/raster/depthtriangle.h"
#include "rastel/raster/gouraudtriangle.h"

namespace rastel {

namespace {

// A screen triangle drawn while only a depth buffer is bound changes nothing.
struct nospan {
    explicit nospan(const spanrecord&) {}
    void drawrow(int32_t, const rowextent&, simd::f4) {}
    void nextrow() {}
    void save(spanrecord&) const {}
};

// Writes one colour per row, with no depth test or blend. The buffer and stride are read when the
// span is built, and the 64-bit stride keeps row × stride from overflowing.
struct flatspan {
    uint32_t* colour = currentcolourbuffer;
    int64_t stride = currentstride;
    simd::i4 pixels;

    explicit flatspan(const spanrecord& s) : pixels(_mm_set1_epi32(static_cast<int32_t>(s.colour))) {}
    void drawrow(int32_t row, const rowextent& r, simd::f4) {
        uint32_t* first = colour + row * stride + r.xs;
        uint32_t* p = groupof(first);
        walkgroups(lanein(first), r.count, [&](simd::i4 mask) RASTER_ALWAYS_INLINE {
            simd::storemasked(p, mask, pixels);
            p += 4;
        });
    }
    void nextrow() {}
    void save(spanrecord&) const {}
};

}  // namespace

template <>
void fillscreenspan<buffers::colourdepth>(spanrecord& s) {
    // Screen triangles over a depth buffer are opaque and test depth without writing it.
    spanframe<gouraudspan<depthmode::depthtest, alphamode::opaque>>(s);
}
template <>
void fillscreenspan<buffers::depthonly>(spanrecord& s) {
    spanframe<nospan>(s);
}
template <>
void drawscreentriangle<buffers::colourdepth>(const trianglerecord& t) {
    spanrecord s;
    gouraudsetup<false, false, fillscreenspan<buffers::colourdepth>>(t, s);
}
template <>
void drawscreentriangle<buffers::depthonly>(const trianglerecord& t) {
    spanrecord s;
    // Only the x and depth edges are set up; the rows are walked, but nospan draws nothing.
    setupframe<fillscreenspan<buffers::depthonly>>(t, s, noattributes{});
}

void fillspan2d(spanrecord& s) { spanframe<flatspan>(s); }

void filltriangle2d(const trianglerecord& t) {
    spanrecord s;
    s.colour = t.colour;
    setupframe<fillspan2d>(t, s, noattributes{});
}

void drawthickline(const uint32_t* colourbuffer, int32_t clipleft, int32_t cliptop, int32_t x0, int32_t y0,
                   int32_t x1, int32_t y1, uint32_t colour, int32_t width) {
    if (colourbuffer == nullptr) return;
    // 64-bit throughout: the 16.16 direction times the width, and the end
    // points moved by the clip corner, overflow 32 bits for far-apart end
    // points or wide lines; the setup then clips the quad to the viewport.
    const int64_t dx = static_cast<int64_t>(x1) - x0, dy = static_cast<int64_t>(y1) - y0;
    const int64_t m = std::max(std::llabs(dx), std::llabs(dy));
    if (m == 0) return;
    const int64_t nx = dx * 65536 / m, ny = dy * 65536 / m;   // longer component +-65536
    // A perpendicular to (nx, ny): (ny, -nx) when ny <= nx, else (-ny, nx).
    const int64_t px = ny > nx ? -ny : ny, py = ny > nx ? nx : -nx;
    // The >> 17 takes half the width and drops the 16.16 fraction, rounding down. For example, dx
    // 0, dy 5 and width 3 give px -65536 and ox = -196608 >> 17 = -2, so the quad spans x - 2 to x
    // + 2.
    const int64_t ox = (px * width) >> 17, oy = (py * width) >> 17;
    const int64_t ox1 = (px * width + 1) >> 17, oy1 = (py * width + 1) >> 17;
    const int64_t ax = static_cast<int64_t>(x0) - clipleft, ay = static_cast<int64_t>(y0) - cliptop;
    const int64_t bx = static_cast<int64_t>(x1) - clipleft, by = static_cast<int64_t>(y1) - cliptop;
    auto corner = [](int64_t x, int64_t y) {
        return f32x4{{static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f}};
    };
    // The quad a + o, a - o1, b - o1, b + o is drawn as two triangles sharing the diagonal q0 to
    // q2.
    const f32x4 q0 = corner(ax + ox, ay + oy), q1 = corner(ax - ox1, ay - oy1);
    const f32x4 q2 = corner(bx - ox1, by - oy1), q3 = corner(bx + ox, by + oy);
    trianglerecord t;
    t.colour = colour;
    t.vertices[0] = q0;
    t.vertices[1] = q1;
    t.vertices[2] = q2;
    filltriangle2d(t);
    t.vertices[1] = q2;
    t.vertices[2] = q3;
    filltriangle2d(t);
}

void drawscreengouraud(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour0,
                       uint32_t colour1, uint32_t colour2) {
    trianglerecord t;
    const float xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    const uint32_t colours[3] = {colour0, colour1, colour2};
    for (int i = 0; i < 3; ++i) {
        t.vertices[i] = f32x4{{xs[i], ys[i], 0.0f, 1.0f}};
        u16x8 words = {};
        for (int channel = 0; channel < 4; ++channel)
            words.word[channel] = static_cast<uint16_t>(((colours[i] >> (8 * channel)) & 0xFF) << 8);
        t.colours[i] = words;
    }
    switch (currentbuffers()) {
        case buffers::colourdepth: drawscreentriangle<buffers::colourdepth>(t); break;
        case buffers::colouronly:
            // Colour only goes to the opaque plain Gouraud member, whose spans neither test nor
            // write depth.
            drawgouraudtriangle<false, false, buffers::colouronly, alphamode::opaque>(t);
            break;
        case buffers::depthonly: drawscreentriangle<buffers::depthonly>(t); break;
        case buffers::none: break;
    }
}

}  // namespace rastel
