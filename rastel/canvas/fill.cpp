#include "rastel/canvas/fill.h"

#include <bit>

#include "rastel/canvas/cutrect.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/rendertarget.h"
#include "rastel/canvas/streamstore.h"

namespace rastel {

namespace {

rectpart clip(const rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height) {
    return cutrect(x, y, width, height, context.clipleft, context.cliptop, context.clipright, context.clipbottom);
}

// Non-temporal stores of one value: one run for the whole target, else a
// run per row.
void streamrect(uint32_t* buffer, const rendercontext& context, const rectpart& r, uint32_t value) {
    if (r.x == 0 && r.y == 0 && r.width == context.width && r.height == context.height) {
        streamfill(buffer, int64_t(r.width) * r.height, value);
    } else {
        for (int32_t row = 0; row < r.height; ++row)
            streamfill(buffer + int64_t(r.y + row) * context.width + r.x, r.width, value);
    }
    _mm_sfence();
}

template <class Pixel>
void eachpixel(uint32_t* buffer, const rendercontext& context, const rectpart& r, Pixel pixel) {
    for (int32_t row = 0; row < r.height; ++row) {
        uint32_t* run = buffer + int64_t(r.y + row) * context.width + r.x;
        for (int32_t i = 0; i < r.width; ++i) run[i] = pixel(run[i]);
    }
}

}  // namespace

void fillrect(rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour,
              int32_t mode) {
    if (context.colourbuffer == nullptr) return;
    const rectpart r = clip(context, x, y, width, height);
    if (mode != fillcopy && mode != fillblend && mode != filladd) throw new IllegalArgumentException("");
    if (r.empty()) return;
    if (mode == fillcopy || (mode == fillblend && colour >> 24 == 0xFF)) {
        streamrect(context.colourbuffer, context, r, colour);
    } else if (mode == fillblend) {
        const blendterms terms = prepareblend(colour);
        eachpixel(context.colourbuffer, context, r, [&](uint32_t d) { return blendpixel(d, terms); });
    } else {
        eachpixel(context.colourbuffer, context, r, [=](uint32_t d) { return addpixel(d, colour); });
    }
}

void cleardepth(rendercontext& context, int32_t width, int32_t height) {
    if (context.depthbuffer == nullptr) return;
    const rectpart r = clip(context, 0, 0, width, height);
    if (r.empty()) return;
    streamrect(reinterpret_cast<uint32_t*>(context.depthbuffer), context, r, std::bit_cast<uint32_t>(emptydepth));
}

}  // namespace rastel
