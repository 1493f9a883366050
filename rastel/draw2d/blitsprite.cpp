#include "rastel/draw2d/blitsprite.h"

#include <algorithm>

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/sprite.h"
#include "rastel/draw2d/spanmask.h"
#include "rastel/draw2d/spriteops.h"

namespace rastel {

namespace {

// The stored pixels put at (dx, dy) and cut to the box [left, right) x
// [top, bottom): first source column and row, first target column and row,
// and the columns n and rows m to draw. 64-bit throughout.
struct placement {
    int64_t srcx, srcy, x0, y0, n, m;
    bool empty() const { return n <= 0 || m <= 0; }
};

placement place(const sprite& image, int64_t dx, int64_t dy, int64_t left, int64_t top, int64_t right,
                int64_t bottom) {
    placement p;
    p.srcx = std::max<int64_t>(0, left - dx);
    p.srcy = std::max<int64_t>(0, top - dy);
    p.x0 = std::max(dx, left);
    p.y0 = std::max(dy, top);
    p.n = std::min<int64_t>(image.width - p.srcx, right - p.x0);
    p.m = std::min<int64_t>(image.height - p.srcy, bottom - p.y0);
    return p;
}

const uint32_t* sourcerow(const sprite& image, const placement& p, int64_t r) {
    return image.pixels + (p.srcy + r) * image.stride + p.srcx;
}

uint32_t* targetrow(const rendercontext& context, const placement& p, int64_t r) {
    return context.colourbuffer + (p.y0 + r) * context.width + p.x0;
}

// The unscaled walk with the stored pixels at (dx, dy), clipped to the clip rectangle.
template <colourop op, blendmode blend>
void blitat(const rendercontext& context, const sprite& image, int64_t dx, int64_t dy, const colourterms& k) {
    const placement p = place(image, dx, dy, context.clipleft, context.cliptop, context.clipright, context.clipbottom);
    if (p.empty()) return;
    for (int64_t r = 0; r < p.m; ++r) spriterun<op, blend>(targetrow(context, p, r), sourcerow(image, p, r), p.n, k);
}

int64_t floordiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && a < 0); }  // b > 0
int64_t ceildiv(int64_t a, int64_t b) { return -floordiv(-a, b); }

// Tiles first .. end - 1 of `count` whose stored pixels, `size` long from
// base + j * step, meet [low, high).
struct tilerange {
    int64_t first, end;
};
tilerange visibletiles(int64_t count, int64_t base, int64_t step, int64_t size, int64_t low, int64_t high) {
    return {std::max<int64_t>(0, floordiv(low - base - size, step) + 1), std::min(count, ceildiv(high - base, step))};
}

struct blitmembers {
    template <spritemode m>
    static constexpr spritedraw member() {
        return &blitsprite<m.op, m.blend>;
    }
};

struct tilemembers {
    template <spritemode m>
    static constexpr spritedraw member() {
        return &tilesprite<m.op, m.blend>;
    }
};

}  // namespace

template <colourop op, blendmode blend>
void blitsprite(const sprite& image, const blitrecord& record) {
    blitat<op, blend>(*currentcontext, image, int64_t(record.x) + image.offsetx, int64_t(record.y) + image.offsety,
                      colourterms::from(record.colour));
}

void blitspritenull(const sprite&, const blitrecord&) {}

spritedraw chooseblitsprite(int32_t op, int32_t blend) { return choosespritemember<blitmembers>(op, blend); }

template <colourop op, blendmode blend>
void tilesprite(const sprite& image, const blitrecord& record) {
    rendercontext& context = *currentcontext;
    const int32_t saved[4] = {context.clipleft, context.cliptop, context.clipright, context.clipbottom};
    const int64_t x = record.x, y = record.y, w = record.width, h = record.height;
    const int64_t stepx = int64_t(image.offsetx) + image.width + image.padright;
    const int64_t stepy = int64_t(image.offsety) + image.height + image.padbottom;
    if (w > 0 && h > 0 && stepx > 0 && stepy > 0) {
        // The rectangle's right and bottom edges clip; its left and top do not.
        if (context.clipright > x + w) context.clipright = int32_t(x + w);
        if (context.clipbottom > y + h) context.clipbottom = int32_t(y + h);
        const int64_t basex = x + image.offsetx, basey = y + image.offsety;
        // Only tiles that can meet the clip: the others would draw nothing.
        const tilerange columns =
            visibletiles((w + stepx - 1) / stepx, basex, stepx, image.width, context.clipleft, context.clipright);
        const tilerange rows =
            visibletiles((h + stepy - 1) / stepy, basey, stepy, image.height, context.cliptop, context.clipbottom);
        const colourterms k = colourterms::from(record.colour);
        for (int64_t i = rows.first; i < rows.end; ++i)
            for (int64_t j = columns.first; j < columns.end; ++j)
                blitat<op, blend>(context, image, basex + j * stepx, basey + i * stepy, k);
    }
    context.clipleft = std::max(saved[0], 0);
    context.cliptop = std::max(saved[1], 0);
    context.clipright = std::min(saved[2], context.width);
    context.clipbottom = std::min(saved[3], context.height);
}

spritedraw choosetilesprite(int32_t op, int32_t blend) { return choosespritemember<tilemembers>(op, blend); }

template <colourop op, blendmode blend>
void blitspritemasked(const sprite& image, const maskedblitrecord& record) {
    const rendercontext& context = *currentcontext;
    const spanmask& mask = *record.mask;
    const int64_t maskx = record.maskx, masky = record.masky;
    const placement p = place(image, int64_t(record.blit.x) + image.offsetx, int64_t(record.blit.y) + image.offsety,
                              std::max<int64_t>(context.clipleft, maskx), std::max<int64_t>(context.cliptop, masky),
                              std::min<int64_t>(context.clipright, maskx + mask.width),
                              std::min<int64_t>(context.clipbottom, masky + mask.height));
    if (p.empty()) return;
    const colourterms k = colourterms::from(record.blit.colour);
    // Rows past the mask's arrays let nothing through.
    const int64_t rows = std::min<int64_t>(p.m, mask.rows(maskrows::height) - (p.y0 - masky));
    for (int64_t r = 0; r < rows; ++r) {
        const maskspan span = mask.span(int32_t(p.y0 - masky + r), record.maskx);
        const int64_t first = std::max(p.x0, span.start), end = std::min(p.x0 + p.n, span.end);
        if (end <= first) continue;
        // Groups of four start at the row's first drawn pixel.
        spriterun<op, blend>(targetrow(context, p, r) + (first - p.x0), sourcerow(image, p, r) + (first - p.x0),
                             end - first, k);
    }
}

template void blitspritemasked<colourop::plain, blendmode::alphablend>(const sprite&, const maskedblitrecord&);

}  // namespace rastel
