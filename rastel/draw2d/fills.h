// Filled circles and span-mask fills into a context's colour buffer, cut to
// its clip rectangle. Rectangles and the depth clear are fillrect and
// cleardepth (rastel/canvas/fill.h).
#pragma once
#include <cstdint>

namespace rastel {

struct rendercontext;
struct spanmask;

// A circle of radius |radius| centred on pixel (cx, cy) (radius 0: that one
// pixel), rows found incrementally. With a depth buffer in the context a
// pixel is drawn only where the stored depth is greater than z (a stored NaN
// never passes); depth is never written. The blend code is examined before
// any row, visible or not. No colour buffer: nothing, no code examined.
// Any radius and centre: the running terms are 64-bit and the first visible
// row's width is found in closed form, so the cost is bounded by the rows
// drawn.
void fillcircle(rendercontext& context, int32_t cx, int32_t cy, float z, int32_t radius, uint32_t colour,
                int32_t blend);

// Copies the colour into every pixel that the mask placed at (x, y) lets
// through, mask rows being its row-start entries.
void fillspanmask(rendercontext& context, uint32_t colour, const spanmask& mask, int32_t x, int32_t y);

}  // namespace rastel
