#include "rastel/canvas/fill.h"

#include <bit>

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/rendertarget.h"
#include "rastel/canvas/streamstore.h"

namespace rastel {

namespace {

struct cliprect {
    int32_t x, y, width, height;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Left and top edges first, then right and bottom; the sums are taken in
// 64 bits so x + width cannot wrap.
cliprect clip(const rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height) {
    int64_t w = width, h = height;
    int64_t left = x, top = y;
    if (left < context.clipleft) {
        w -= context.clipleft - left;
        left = context.clipleft;
    }
    if (top < context.cliptop) {
        h -= context.cliptop - top;
        top = context.cliptop;
    }
    if (left + w > context.clipright) w = int64_t(context.clipright) - left;
    if (top + h > context.clipbottom) h = int64_t(context.clipbottom) - top;
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    return {int32_t(left), int32_t(top), int32_t(w), int32_t(h)};
}

// Non-temporal stores of one value: one run for the whole target, else a
// run per row.
void streamrect(uint32_t* buffer, const rendercontext& context, const cliprect& r, uint32_t value) {
    if (r.x == 0 && r.y == 0 && r.width == context.width && r.height == context.height) {
        streamfill(buffer, int64_t(r.width) * r.height, value);
    } else {
        for (int32_t row = 0; row < r.height; ++row)
            streamfill(buffer + int64_t(r.y + row) * context.width + r.x, r.width, value);
    }
    _mm_sfence();
}

// Red and blue are scaled together, green apart: 0xFF00FF * 256 still fits.
inline uint32_t blendpixel(uint32_t d, uint32_t premultiplied, uint32_t inverse, uint32_t alphabyte) {
    const uint32_t rb = ((d & 0x00FF00FFu) * inverse >> 8) & 0x00FF00FFu;
    const uint32_t g = ((d & 0x0000FF00u) * inverse >> 8) & 0x0000FF00u;
    return ((rb | g) + premultiplied) | alphabyte;
}

// Per-channel saturating add of red, green and blue; alpha wraps.
inline uint32_t addpixel(uint32_t d, uint32_t c) {
    uint32_t rb = (d & 0x00FF00FFu) + (c & 0x00FF00FFu);
    uint32_t g = (d & 0x0000FF00u) + (c & 0x0000FF00u);
    const uint32_t rbcarry = rb & 0x01000100u, gcarry = g & 0x00010000u;
    rb = (rb | (rbcarry - (rbcarry >> 8))) & 0x00FF00FFu;
    g = (g | (gcarry - (gcarry >> 8))) & 0x0000FF00u;
    return rb | g | ((d >> 24) + (c >> 24)) << 24;
}

template <class Pixel>
void eachpixel(uint32_t* buffer, const rendercontext& context, const cliprect& r, Pixel pixel) {
    for (int32_t row = 0; row < r.height; ++row) {
        uint32_t* run = buffer + int64_t(r.y + row) * context.width + r.x;
        for (int32_t i = 0; i < r.width; ++i) run[i] = pixel(run[i]);
    }
}

}  // namespace

void fillrect(rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour,
              int32_t mode) {
    if (context.colourbuffer == nullptr) return;
    const uint32_t alpha = colour >> 24;
    const cliprect r = clip(context, x, y, width, height);
    if (mode != fillcopy && mode != fillblend && mode != filladd) throw new IllegalArgumentException("");
    if (r.empty()) return;
    if (mode == fillcopy || (mode == fillblend && alpha == 0xFF)) {
        streamrect(context.colourbuffer, context, r, colour);
    } else if (mode == fillblend) {
        // floor(c * a / 256) per channel once; floor(d * (256 - a) / 256) per pixel.
        const uint32_t premultiplied = (((colour & 0x00FF00FFu) * alpha >> 8) & 0x00FF00FFu) |
                                       (((colour & 0x0000FF00u) * alpha >> 8) & 0x0000FF00u);
        const uint32_t inverse = 256 - alpha, alphabyte = alpha << 24;
        eachpixel(context.colourbuffer, context, r,
                  [=](uint32_t d) { return blendpixel(d, premultiplied, inverse, alphabyte); });
    } else {
        eachpixel(context.colourbuffer, context, r, [=](uint32_t d) { return addpixel(d, colour); });
    }
}

void cleardepth(rendercontext& context, int32_t width, int32_t height) {
    if (context.depthbuffer == nullptr) return;
    const cliprect r = clip(context, 0, 0, width, height);
    if (r.empty()) return;
    streamrect(reinterpret_cast<uint32_t*>(context.depthbuffer), context, r, std::bit_cast<uint32_t>(emptydepth));
}

}  // namespace rastel
