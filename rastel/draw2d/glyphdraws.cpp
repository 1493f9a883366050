// The glyph draws: placement and clipping give one walk (target start,
// image start, steps), a pixel rule chosen once per draw runs along it.
#include <algorithm>
#include <optional>
#include <type_traits>

#include "rastel/canvas/rendercontext.h"
#include "rastel/draw2d/glyphset.h"
#include "rastel/draw2d/spanmask.h"
#include "rastel/raster/blendrules.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

namespace {

// The visible part of a glyph: box columns x .. x + cols - 1, rows y ..
// y + rows - 1 of the target; image byte `source` at (x, y), `step` bytes
// further per column and `rowsource` bytes further per row.
struct walk {
    int64_t x, y, cols, rows;
    int64_t source, step, rowsource;
};

// The box (x, y, cols, rows) cut to the clip; the source index follows the
// cut left and top edges. Nothing when no pixel is left.
RASTER_ALWAYS_INLINE inline std::optional<walk> cut(const rendercontext& c, walk box) {
    if (box.y < c.cliptop) {
        box.rows -= c.cliptop - box.y;
        box.source += (c.cliptop - box.y) * box.rowsource;
        box.y = c.cliptop;
    }
    if (box.y + box.rows > c.clipbottom) box.rows = c.clipbottom - box.y;
    if (box.x < c.clipleft) {
        box.cols -= c.clipleft - box.x;
        box.source += (c.clipleft - box.x) * box.step;
        box.x = c.clipleft;
    }
    if (box.x + box.cols > c.clipright) box.cols = c.clipright - box.x;
    if (box.cols <= 0 || box.rows <= 0) return std::nullopt;
    return box;
}

// Upright: image row r, column c at (X + c, Y + r), offsets applied.
std::optional<walk> upright(const rendercontext& c, const glyph& g, int32_t x, int32_t y) {
    return cut(c, {int64_t{x} + g.xoffset, int64_t{y} + g.yoffset, g.width, g.height, 0, 1, g.width});
}

// Turned a quarter counter-clockwise, no offsets: a box `across` columns by
// `down` rows whose pixel (x + i, y + j) reads byte i × down + (down - 1 - j).
std::optional<walk> turned(const rendercontext& c, int32_t x, int32_t y, int64_t across, int64_t down) {
    return cut(c, {x, y, across, down, down - 1, down, -1});
}

// count pixels from one row start, in groups of four, then the rest. A rule
// with a four() of its own does a group at once.
template <class Rule, class Step>
RASTER_ALWAYS_INLINE inline void run(uint32_t* pixels, const uint8_t* bytes, int64_t count, Step step, const Rule& rule) {
    int64_t i = 0;
    for (; i + 4 <= count; i += 4, bytes += 4 * step) {
        if constexpr (requires { rule.four(pixels, bytes, step); }) {
            rule.four(pixels + i, bytes, step);
        } else {
            rule(pixels[i], bytes[0]);
            rule(pixels[i + 1], bytes[step]);
            rule(pixels[i + 2], bytes[2 * step]);
            rule(pixels[i + 3], bytes[3 * step]);
        }
    }
    for (; i < count; ++i, bytes += step) rule(pixels[i], *bytes);
}

// Calls f with the image step per pixel, as a constant when it is 1 (every
// upright walk), so that those rows read their bytes in sequence.
template <class F>
void withstep(int64_t step, F&& f) {
    if (step == 1) return f(std::integral_constant<int64_t, 1>{});
    f(step);
}

struct flatrule {
    uint32_t colour;
    void operator()(uint32_t& pixel, uint8_t b) const {
        if (b != 0) pixel = colour;
    }
};

// Flat walks are the glyph fills.
template <class Rule>
void walkrows(const rendercontext& c, const uint8_t* image, const walk& k, const Rule& rule) {
    if constexpr (std::is_same_v<Rule, flatrule>) {
        fillglyphrotated(image, k.source, k.step, k.rowsource - k.cols * k.step, k.y * c.width + k.x,
                         c.width - k.cols, k.cols, k.rows, rule.colour);
    } else {
        uint32_t* row = c.colourbuffer + k.y * c.width + k.x;
        const uint8_t* bytes = image + k.source;
        withstep(k.step, [&](auto step) {
            for (int64_t r = 0; r < k.rows; ++r, row += c.width, bytes += k.rowsource) run(row, bytes, k.cols, step, rule);
        });
    }
}

// The rows the mask (its row-start entries) shares with the walk, each cut
// to its span; other pixels of the glyph are left alone.
template <class Rule>
void walkmasked(const rendercontext& c, const uint8_t* image, const walk& k, const spanmask& mask, int32_t maskx,
                int32_t masky, const Rule& rule) {
    const int64_t first = std::max<int64_t>(k.y, masky);
    const int64_t last = std::min<int64_t>(k.y + k.rows, int64_t{masky} + mask.rows(maskrows::rowstarts));
    for (int64_t t = first; t < last; ++t) {
        const maskspan span = mask.span(static_cast<int32_t>(t - masky), maskx);
        const int64_t left = std::max(span.start, k.x), right = std::min(span.end, k.x + k.cols);
        if (left >= right) continue;
        uint32_t* pixels = c.colourbuffer + t * c.width + left;
        const uint8_t* bytes = image + k.source + (t - k.y) * k.rowsource + (left - k.x) * k.step;
        withstep(k.step, [&](auto step) { run(pixels, bytes, right - left, step, rule); });
    }
}

// floor(c × b / 256) + floor(d × (256 - b) / 256), alpha byte 0.
struct coveragerule {
    uint32_t colour;
    void operator()(uint32_t& pixel, uint8_t b) const {
        if (b != 0) pixel = blendpixel(pixel, weightedterms(colour, b, 256 - b, 0));
    }
};

// floor(c × a / 256) + floor(d × (255 - a) / 256), alpha byte 0.
struct tintrule {
    blendterms terms;
    explicit tintrule(uint32_t colour) : terms(weightedterms(colour, colour >> 24, 255 - (colour >> 24), 0)) {}
    void operator()(uint32_t& pixel, uint8_t b) const {
        if (b != 0) pixel = blendpixel(pixel, terms);
    }
};

struct paletterule {
    const uint32_t* palette;  // paletteentries or more: any byte indexes it
    void operator()(uint32_t& pixel, uint8_t b) const {
        if (b != 0) pixel = palette[b];
    }
    // Without a branch per byte, which ink patterns would mispredict: every
    // byte looks its entry up (0 included) and the group is merged and
    // stored whole, a 0 byte keeping its pixel.
    template <class Step>
    RASTER_ALWAYS_INLINE void four(uint32_t* pixels, const uint8_t* bytes, Step step) const {
        const int b0 = bytes[0], b1 = bytes[step], b2 = bytes[2 * step], b3 = bytes[3 * step];
        const simd::i4 looked = _mm_setr_epi32(int(palette[b0]), int(palette[b1]), int(palette[b2]), int(palette[b3]));
        const simd::i4 keep = _mm_cmpeq_epi32(_mm_setr_epi32(b0, b1, b2, b3), _mm_setzero_si128());
        simd::storeunaligned(pixels, simd::merge(keep, simd::loadunaligned(pixels), looked));
    }
};

// The current context when it has a colour buffer, and the glyph when the
// set can draw it.
struct drawable {
    const rendercontext* context;
    glyph g;
};
std::optional<drawable> prepare(const glyphset& set, int32_t index) {
    const rendercontext* c = currentcontext;
    if (c == nullptr || c->colourbuffer == nullptr) return std::nullopt;
    std::optional<glyph> g = set.find(index);
    if (!g) return std::nullopt;
    return drawable{c, *g};
}

template <class Rule>
void drawupright(const glyphset& set, int32_t index, int32_t x, int32_t y, const Rule& rule) {
    if (auto d = prepare(set, index))
        if (auto k = upright(*d->context, d->g, x, y)) walkrows(*d->context, d->g.image, *k, rule);
}

template <class Rule>
void drawthrough(const glyphset& set, int32_t index, int32_t x, int32_t y, const spanmask& mask, int32_t maskx,
                 int32_t masky, const Rule& rule) {
    if (auto d = prepare(set, index))
        if (auto k = upright(*d->context, d->g, x, y)) walkmasked(*d->context, d->g.image, *k, mask, maskx, masky, rule);
}

}  // namespace

void fillglyph(const uint8_t* image, int64_t source, int64_t sourceskip, int64_t target, int64_t targetskip,
               int64_t columns, int64_t rows, uint32_t colour) {
    fillglyphrotated(image, source, 1, sourceskip, target, targetskip, columns, rows, colour);
}

// rowstep is measured from the end of a row, as the source index stands
// after its last pixel.
void fillglyphrotated(const uint8_t* image, int64_t source, int64_t columnstep, int64_t rowstep, int64_t target,
                      int64_t targetskip, int64_t columns, int64_t rows, uint32_t colour) {
    uint32_t* pixels = currentcontext->colourbuffer + target;
    const uint8_t* bytes = image + source;
    withstep(columnstep, [&](auto step) {
        for (int64_t r = 0; r < rows; ++r) {
            run(pixels, bytes, columns, step, flatrule{colour});
            pixels += columns + targetskip;
            bytes += columns * columnstep + rowstep;
        }
    });
}

void glyphset::drawcoverage(int32_t index, int32_t x, int32_t y, uint32_t colour) const {
    drawupright(*this, index, x, y, coveragerule{colour});
}

void glyphset::drawcoveragemasked(int32_t index, int32_t x, int32_t y, uint32_t colour, const spanmask* mask,
                                  int32_t maskx, int32_t masky) const {
    if (mask == nullptr) return drawcoverage(index, x, y, colour);
    drawthrough(*this, index, x, y, *mask, maskx, masky, coveragerule{colour});
}

void glyphset::drawcoveragerotated(int32_t index, int32_t x, int32_t y, uint32_t colour) const {
    if (auto d = prepare(*this, index))
        if (auto k = turned(*d->context, x, y, d->g.height, d->g.width))
            walkrows(*d->context, d->g.image, *k, coveragerule{colour});
}

void glyphset::drawtinted(int32_t index, int32_t x, int32_t y, uint32_t colour) const {
    const uint32_t alpha = colour >> 24;
    if (alpha == 0xFF) return drawupright(*this, index, x, y, flatrule{colour});
    if (alpha != 0) drawupright(*this, index, x, y, tintrule(colour));
}

void glyphset::drawtintedmasked(int32_t index, int32_t x, int32_t y, uint32_t colour, const spanmask* mask,
                                int32_t maskx, int32_t masky) const {
    if (mask == nullptr) return drawtinted(index, x, y, colour);
    if (colour >> 24 == 0xFF) return drawthrough(*this, index, x, y, *mask, maskx, masky, flatrule{colour});
    drawthrough(*this, index, x, y, *mask, maskx, masky, tintrule(colour));
}

void glyphset::drawtintedrotated(int32_t index, int32_t x, int32_t y, uint32_t colour) const {
    if (auto d = prepare(*this, index))
        if (auto k = turned(*d->context, x, y, d->g.height, d->g.width))
            walkrows(*d->context, d->g.image, *k, flatrule{colour});
}

void paletteglyphset::draw(int32_t index, int32_t x, int32_t y, uint32_t colour, bool flat) const {
    if (flat) return drawupright(*this, index, x, y, flatrule{colour});
    drawupright(*this, index, x, y, paletterule{palette.as<uint32_t>()});
}

void paletteglyphset::drawmasked(int32_t index, int32_t x, int32_t y, uint32_t colour, bool flat,
                                 const spanmask* mask, int32_t maskx, int32_t masky) const {
    if (mask == nullptr) return draw(index, x, y, colour, flat);
    if (flat) return drawthrough(*this, index, x, y, *mask, maskx, masky, flatrule{colour});
    drawthrough(*this, index, x, y, *mask, maskx, masky, paletterule{palette.as<uint32_t>()});
}

void paletteglyphset::drawrotated(int32_t index, int32_t x, int32_t y, uint32_t colour, bool flat) const {
    auto d = prepare(*this, index);
    if (!d) return;
    auto k = turned(*d->context, x, y, d->g.width, d->g.height);
    if (!k) return;
    if (flat) return walkrows(*d->context, d->g.image, *k, flatrule{colour});
    walkrows(*d->context, d->g.image, *k, paletterule{palette.as<uint32_t>()});
}

}  // namespace rastel
