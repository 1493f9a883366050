// Rectangle fills of the colour buffer and the depth clear of the current
// render target; the 2D natives call them too.
#pragma once
#include <cstdint>

#include "rastel/raster/blendrules.h"

namespace rastel {

struct rendercontext;

// Fills (x, y, width, height), clipped to the context's clip rectangle, of
// its colour buffer: copy stores the colour; blend (alpha = colour >> 24)
// mixes it over the pixel and stores alpha; add saturates red, green and
// blue and wraps alpha. Blend with alpha 255 is a copy. Any other mode raises
// IllegalArgumentException once a colour buffer is bound, even for an empty
// rectangle. No colour buffer: nothing.
void fillrect(rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour,
              int32_t mode);
// Stores the empty depth into (0, 0, width, height), clipped like a fill.
void cleardepth(rendercontext& context, int32_t width, int32_t height);

}  // namespace rastel
