/*
 * Draws one-pixel lines into the context's colour buffer, cut to its clip rectangle. drawhline and
 * drawvline both become drawrun, which clips the run and then either fills a copied row with
 * fillrun or applies the blend rule pixel by pixel, stepping by 1 or by the buffer width. drawline
 * sends horizontal and vertical lines to drawrun and all others to stepline, which walks the major
 * axis and tracks the minor one in 16.16 fixed point. drawlinemasked always steps, narrows the
 * rows to the mask's and tests each pixel against its row's span. Each loop runs inside the lambda
 * given to withblendrule.
 */
#include "rastel/draw2d/lines.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "rastel/canvas/fillrun.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/draw2d/spanmask.h"
#include "rastel/raster/blendrules.h"

namespace rastel {

namespace {

// A run along a row (horizontal) or a column: `along` is the coordinate the
// run advances in, `across` the fixed one.
template <bool vertical>
void drawrun(rendercontext& c, int64_t along, int64_t across, int64_t length, uint32_t colour, int32_t blend) {
    if (c.colourbuffer == nullptr) return;
    const int64_t acrosslow = vertical ? c.clipleft : c.cliptop, acrosshigh = vertical ? c.clipright : c.clipbottom;
    const int64_t alonglow = vertical ? c.cliptop : c.clipleft, alonghigh = vertical ? c.clipbottom : c.clipright;
    // A run whose fixed coordinate lies outside the clip draws nothing and never reaches
    // withblendrule, so its blend code goes unchecked.
    if (across < acrosslow || across >= acrosshigh) return;
    // The run is cut at the low clip edge, then at the high one. With clipleft 0 and clipright
    // 100, along -5 and length 10 become along 0 and length 5.
    if (along < alonglow) {
        length -= alonglow - along;
        along = alonglow;
    }
    if (along + length > alonghigh) length = alonghigh - along;
    withblendrule(colour, blend, [&](auto rule) {
        const int64_t step = vertical ? c.width : 1;
        uint32_t* pixel = c.colourbuffer + (vertical ? along * c.width + across : across * c.width + along);
        // Only horizontal runs with the copy rule use fillrun, since only a row's pixels are
        // contiguous; every other case goes pixel by pixel.
        if constexpr (!vertical && std::is_same_v<decltype(rule), blendrule<fillcopy>>) {
            fillrun(pixel, length, rule.colour);  // a copied row is a filled run
            return;
        }
        for (int64_t i = 0; i < length; ++i, pixel += step) *pixel = rule(*pixel);
    });
}

// floor(numerator × 65536 / denominator + 0.5) in double; a zero
// denominator (a one-point masked line) needs no slope.
int64_t slopeof(int64_t numerator, int64_t denominator) {
    if (denominator == 0) return 0;
    // Example: slopeof(1, 3) is floor(21845.33 + 0.5) = 21845, about a third of a pixel per step.
    const double q = std::floor(static_cast<double>(numerator * 65536) / static_cast<double>(denominator) + 0.5);
    return _mm_cvttsd_si64(_mm_set_sd(q));  // |q| <= 65536
}

// Steps a line that is neither handed to a run nor empty. Rows
// [rowtop, rowbottom) may be drawn (the clip's, or the mask's cut to the
// clip); `inside(x, row)` has the last word on each candidate pixel.
template <class Inside>
void stepline(rendercontext& c, int64_t x0, int64_t y0, int64_t dx, int64_t dy, int64_t rowtop,
              int64_t rowbottom, uint32_t colour, int32_t blend, Inside inside) {
    // Flipping the line when dx + dy < 0 makes the chosen branch's major delta non-negative and no
    // smaller than the minor one in size. Each step then moves one pixel along and at most one
    // across. For instance, dx 1, dy -10 becomes dx -1, dy 10 and takes the column branch.
    if (dx + dy < 0) {
        x0 += dx;
        y0 += dy;
        dx = -dx;
        dy = -dy;
    }
    uint32_t* const buffer = c.colourbuffer;
    const int64_t width = c.width;
    if (dx > dy) {
        const int64_t slope = slopeof(dy, dx);
        // v holds the row in 16.16, starting at the middle of pixel y0, so v >> 16 rounds the true
        // row down. From (0, 0) with dx 4 and dy 1, the slope is 16384 and the rows are 0, 0, 1,
        // 1, 1.
        int64_t v = y0 * 65536 + 32768, x = x0, xe = x0 + dx;
        if (x < c.clipleft) {
            v += (c.clipleft - x) * slope;
            x = c.clipleft;
        }
        if (xe >= c.clipright) xe = int64_t{c.clipright} - 1;
        withblendrule(colour, blend, [&](auto rule) {
            for (; x <= xe; ++x, v += slope) {
                const int64_t row = v >> 16;
                // This branch cut only the columns in advance, so rows are tested per pixel; the
                // column branch below does the reverse.
                if (row >= rowtop && row < rowbottom && inside(x, row)) {
                    uint32_t& pixel = buffer[row * width + x];
                    pixel = rule(pixel);
                }
            }
        });
    } else {
        const int64_t slope = slopeof(dx, dy);
        int64_t u = x0 * 65536 + 32768, y = y0, ye = y0 + dy;
        if (y < rowtop) {
            u += (rowtop - y) * slope;
            y = rowtop;
        }
        if (ye >= rowbottom) ye = rowbottom - 1;
        withblendrule(colour, blend, [&](auto rule) {
            for (; y <= ye; ++y, u += slope) {
                const int64_t column = u >> 16;
                if (column >= c.clipleft && column < c.clipright && inside(column, y)) {
                    uint32_t& pixel = buffer[y * width + column];
                    pixel = rule(pixel);
                }
            }
        });
    }
}

}  // namespace

void drawhline(rendercontext& context, int32_t x, int32_t y, int32_t length, uint32_t colour, int32_t blend) {
    drawrun<false>(context, x, y, length, colour, blend);
}

void drawvline(rendercontext& context, int32_t x, int32_t y, int32_t length, uint32_t colour, int32_t blend) {
    drawrun<true>(context, y, x, length, colour, blend);
}

void drawline(rendercontext& context, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
              int32_t blend) {
    if (context.colourbuffer == nullptr) return;
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    // A horizontal line runs from its smaller x: x0 5 and x1 2 give a run of 4 pixels starting at
    // x 2.
    if (dy == 0) return drawrun<false>(context, dx >= 0 ? x0 : x1, y0, (dx >= 0 ? dx : -dx) + 1, colour, blend);
    if (dx == 0) return drawrun<true>(context, dy >= 0 ? y0 : y1, x0, (dy >= 0 ? dy : -dy) + 1, colour, blend);
    stepline(context, x0, y0, dx, dy, context.cliptop, context.clipbottom, colour, blend,
             [](int64_t, int64_t) { return true; });
}

void drawlinemasked(rendercontext& context, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                    int32_t blend, const spanmask& mask, int32_t maskx, int32_t masky) {
    if (context.colourbuffer == nullptr) return;
    // Rows are the intersection of the clip with the mask placed at masky. Clip rows [0, 480) and
    // a 50-row mask at masky 100 give [100, 150), and an empty range draws nothing.
    const int64_t top = std::max<int64_t>(context.cliptop, masky);
    const int64_t bottom = std::min<int64_t>(context.clipbottom, int64_t{masky} + mask.rows(maskrows::rowstarts));
    stepline(context, x0, y0, int64_t{x1} - x0, int64_t{y1} - y0, top, bottom, colour, blend,
             [&](int64_t x, int64_t row) {
                 // Each candidate pixel looks up its row of the mask relative to masky and is
                 // drawn only when its column lies in [start, end) of that span.
                 const maskspan span = mask.span(static_cast<int32_t>(row - masky), maskx);
                 return x >= span.start && x < span.end;
             });
}

}  // namespace rastel
