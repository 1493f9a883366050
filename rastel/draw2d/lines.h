// One-pixel lines into the context's colour buffer, cut to its clip
// rectangle: horizontal and vertical runs, lines between two points, and
// lines limited to a span mask. Blend codes are those of the 2D blend rules
// (0 copy, 1 alphablend, 2 additive); any other raises
// IllegalArgumentException, at the point each draw names below. No colour
// buffer: nothing is drawn and no code is examined.
//
// Positions are 16.16 fixed point in 64 bits (v × 65536 + 32768, the middle
// of pixel v): coordinates beyond ±32767 step like the rest, nothing wraps,
// and every loop is bounded by the clip rectangle.
#pragma once
#include <cstdint>

namespace rastel {

struct rendercontext;
struct spanmask;

// length pixels right of (x, y). A row outside the clip returns before the
// code is examined; otherwise the run is cut, then the code examined.
void drawhline(rendercontext& context, int32_t x, int32_t y, int32_t length, uint32_t colour, int32_t blend);
// length pixels down from (x, y); a column outside the clip returns first.
void drawvline(rendercontext& context, int32_t x, int32_t y, int32_t length, uint32_t colour, int32_t blend);
// Both end points included. Horizontal and vertical lines are runs; any
// other line examines the code after its clipping, visible or not.
void drawline(rendercontext& context, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
              int32_t blend);
// Every line stepped (no runs), drawing only the pixels inside the span of
// their row of the mask placed at (maskx, masky); the mask's rows are its
// row-start entries.
void drawlinemasked(rendercontext& context, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                    int32_t blend, const spanmask& mask, int32_t maskx, int32_t masky);

}  // namespace rastel
