// A sprite: a rectangle of 32-bit pixels inside a transparent margin (its
// trims), the native object of Java class `ga`. The render target reads
// width, height, stride and pixels when a sprite is bound; the trims matter
// only to the 2D draws.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rastel/canvas/pixelblock.h"

namespace rastel {

struct sprite {
    int32_t offsetx;    // transparent columns left of the stored pixels
    int32_t offsety;    // transparent rows above them
    int32_t padright;   // transparent columns right of them
    int32_t padbottom;  // transparent rows below them
    int32_t width;      // columns of stored pixels
    int32_t height;     // rows of stored pixels
    int32_t stride;     // pixels from one stored row to the next
    uint32_t* pixels;   // 0xAARRGGBB, rows top to bottom; owned unless laid over a texture slot

    void clear() {
        offsetx = offsety = padright = padbottom = width = height = stride = 0;
        pixels = nullptr;
    }

    // On a cleared sprite: a width x height block, 16-byte aligned and whole
    // 16-byte groups long (it can be bound as a render target), stride =
    // width; contents not initialised. Bad sizes and no memory raise as
    // pixelblockbytes and allocatepixelblock say, leaving the sprite clear.
    void allocate(int32_t newwidth, int32_t newheight) {
        pixels = static_cast<uint32_t*>(allocatepixelblock(newwidth, newheight, 16, "native(sprite)"));
        width = newwidth;
        height = newheight;
        stride = newwidth;
    }

    // Releases the pixel block; a record laid over borrowed texels sets
    // pixels to null first.
    void freepixels() {
        freepixelblock(pixels);
        pixels = nullptr;
    }
};

static_assert(offsetof(sprite, width) == 16 && offsetof(sprite, stride) == 24);
static_assert(offsetof(sprite, pixels) == 32 && sizeof(sprite) == 40);

}  // namespace rastel
