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

    // Row r of count words from source + r * scanline to pixels + (y + r) *
    // stride + x, as they are or through opaqueword. The caller keeps the
    // region inside the sprite and the source.
    void copyrows(int32_t x, int32_t y, int32_t count, int32_t rows, const uint32_t* source, int64_t scanline,
                  bool opaque);
    // The whole sprite from source, rows scanline words apart.
    void copypixels(bool opaque, const uint32_t* source, int64_t scanline);
    // New alpha bytes for the width x height corner from source words (rows
    // pitch apart): channel 0 red, 1 green, 2 blue, 3 0xFF for a non-zero
    // word. Red, green and blue stay. Other channels change nothing.
    void setalpha(int32_t regionwidth, int32_t regionheight, const uint32_t* source, int64_t pitch,
                  int32_t channel);
    // The whole sprite from byte indices into palette, indices (and alpha
    // bytes) rows scanline apart. Without alpha index 0 is transparent 0 and
    // every other entry opaque; with alpha the entry's colour takes the byte.
    void frompalette(const uint8_t* indices, const uint32_t* palette, const uint8_t* alpha, int64_t scanline);

    // Width and height with the trims (int arithmetic, as Java reads them).
    int32_t fullwidth() const { return int32_t(uint32_t(offsetx) + uint32_t(width) + uint32_t(padright)); }
    int32_t fullheight() const { return int32_t(uint32_t(offsety) + uint32_t(height) + uint32_t(padbottom)); }

    // A record over the region (x, y, w, h) of this one's pixels, no trims,
    // the same stride; it borrows the pixels and is never freed.
    sprite region(int32_t x, int32_t y, int32_t w, int32_t h) const {
        return sprite{0, 0, 0, 0, w, h, stride, pixels + int64_t(y) * stride + x};
    }
};

// The opaque conversion: 0 (transparent black) stays 0, any other word gets
// alpha 0xFF and keeps red, green and blue.
inline uint32_t opaqueword(uint32_t v) { return v == 0 ? 0 : v | 0xFF000000u; }

// A new sprite of width x height with uninitialised pixels (the record is
// cleared, then allocated); sizes and memory raise as sprite::allocate does.
sprite* createsprite(int32_t width, int32_t height);
// Unbinds the sprite where it is the render target, then frees its pixels
// and the record. Null does nothing.
void destroysprite(sprite* target);

static_assert(offsetof(sprite, width) == 16 && offsetof(sprite, stride) == 24);
static_assert(offsetof(sprite, pixels) == 32 && sizeof(sprite) == 40);

}  // namespace rastel
