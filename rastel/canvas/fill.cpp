/*
 * Fills rectangles of the current target's colour buffer by copy, blend or add, and clears its
 * depth buffer. Each operation first cuts its rectangle against the context's clip box, then walks
 * the part row by row, using the context width as the stride.
 */
#include "rastel/canvas/fill.h"

#include <bit>

#include "rastel/canvas/cutrect.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/raster/rendertarget.h"
#include "rastel/canvas/fillrun.h"

namespace rastel {

namespace {

// The clip box is inclusive at left and top and exclusive at right and bottom, as cutrect expects.
rectpart clip(const rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height) {
    return cutrect(x, y, width, height, context.clipleft, context.cliptop, context.clipright, context.clipbottom);
}

// One value: one run for the whole target, else a run per row.
void fillrows(uint32_t* buffer, const rendercontext& context, const rectpart& r, uint32_t value) {
    // Only a part that starts at the origin and has the target's full size is contiguous; for
    // example, a 640x480 fill becomes one run of 307200 elements.
    if (r.x == 0 && r.y == 0 && r.width == context.width && r.height == context.height) {
        fillrun(buffer, int64_t(r.width) * r.height, value);
    } else {
        for (int32_t row = 0; row < r.height; ++row)
            fillrun(buffer + int64_t(r.y + row) * context.width + r.x, r.width, value);
    }
}

// The blend, four pixels at a time where a row has them.
void blendrect(uint32_t* buffer, const rendercontext& context, const rectpart& r, const blendterms& terms) {
    for (int32_t row = 0; row < r.height; ++row) {
        uint32_t* run = buffer + int64_t(r.y + row) * context.width + r.x;
        int32_t i = 0;
        // Groups of four use unaligned SSE loads and stores; a 7-pixel row blends four pixels
        // together and the last three one at a time.
        for (; i + 4 <= r.width; i += 4) {
            __m128i* four = reinterpret_cast<__m128i*>(run + i);
            _mm_storeu_si128(four, blendfour(_mm_loadu_si128(four), terms));
        }
        for (; i < r.width; ++i) run[i] = blendpixel(run[i], terms);
    }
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
    // In blend mode, alpha 0xFF means the colour replaces the pixel, so the cheaper copy path is
    // taken; for example, 0xFF336699 is stored as it is.
    if (mode == fillcopy || (mode == fillblend && colour >> 24 == 0xFF)) {
        fillrows(context.colourbuffer, context, r, colour);
    } else if (mode == fillblend) {
        blendrect(context.colourbuffer, context, r, prepareblend(colour));
    } else {
        eachpixel(context.colourbuffer, context, r, [=](uint32_t d) { return addpixel(d, colour); });
    }
}

void cleardepth(rendercontext& context, int32_t width, int32_t height) {
    if (context.depthbuffer == nullptr) return;
    const rectpart r = clip(context, 0, 0, width, height);
    if (r.empty()) return;
    // Depths are floats; bit_cast lets the 32-bit fill write the empty depth's exact bit pattern.
    fillrows(reinterpret_cast<uint32_t*>(context.depthbuffer), context, r, std::bit_cast<uint32_t>(emptydepth));
}

}  // namespace rastel
