// Copies of colour-buffer rectangles to and from Java int arrays.
#pragma once
#include <cstdint>

namespace rastel {

struct rendercontext;

// Element r * width + c of destination = pixel (x + c, y + r) of the colour
// buffer, for the part of the rectangle inside the target; elements for
// pixels outside it are left as they are. No colour buffer raises Exception
// "No colour buffer". destination holds width * height elements.
void readpixels(rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height, int32_t* destination);

// Pixel (x + c, y + r) = source[offset + r * scansize + c] for the part of the
// rectangle inside the target, values unchanged. Every source element that
// part reads must lie in [0, sourcelength), else ArrayIndexOutOfBounds before
// anything is written. No colour buffer: nothing.
void writepixels(rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height,
                 const int32_t* source, int32_t sourcelength, int32_t offset, int32_t scansize);

// The same range check alone, made before the array is pinned.
void checkwritepixels(const rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height,
                      int32_t sourcelength, int32_t offset, int32_t scansize);

}  // namespace rastel
