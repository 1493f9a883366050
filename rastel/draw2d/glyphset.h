// Glyph sets: a font's glyph images and metrics in a memory pool. One record
// serves Java classes `r` (bytes are coverage) and `ea` (bytes are ink);
// `paletteglyphset` (Java class `wa`) adds a palette the bytes index.
//
// Nothing ties the arrays' lengths together, as Java may build a set from
// arrays of any length: every draw looks its glyph up through find(), which
// checks the index, the metrics and the image length, and draws nothing for
// a glyph that fails.
#pragma once
#include <cstdint>
#include <optional>

#include "rastel/util/memorymanager/allocatedmemory.h"
#include "rastel/util/memorymanager/allocatedmemoryarray.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

struct spanmask;

// One glyph, read through the handles at the time of the draw.
struct glyph {
    const uint8_t* image;  // width × height bytes, row after row
    int32_t width, height, xoffset, yoffset;
};

struct glyphset {
    memorymanager* manager;
    pooluse pool;                 // manager's storage record
    allocatedmemoryarray images;  // one block of bytes per glyph
    allocatedmemory widths;       // int32 per glyph
    allocatedmemory heights;
    allocatedmemory yoffsets;
    allocatedmemory xoffsets;

    explicit glyphset(memorymanager* owner) : manager(owner) { joinstorage(pool, owner); }
    // Releases xoffsets, yoffsets, heights, widths, then the images.
    ~glyphset();
    glyphset(const glyphset&) = delete;
    glyphset& operator=(const glyphset&) = delete;

    // Glyph javaindex (its low 16 bits, signed) when the set can draw it:
    // an image and all four metrics exist, the sizes are not negative and
    // the image holds width × height bytes.
    std::optional<glyph> find(int32_t javaindex) const;

    // Coverage (`r`): each byte b > 0 weighs the colour by b and the pixel by
    // 256 - b; alpha byte 0.
    void drawcoverage(int32_t index, int32_t x, int32_t y, uint32_t colour) const;
    void drawcoveragemasked(int32_t index, int32_t x, int32_t y, uint32_t colour, const spanmask* mask,
                            int32_t maskx, int32_t masky) const;
    void drawcoveragerotated(int32_t index, int32_t x, int32_t y, uint32_t colour) const;
    // Ink (`ea`): inked bytes take the colour (alpha 255), blend it by its
    // alpha a against 255 - a with alpha byte 0, or (a = 0) nothing. The
    // masked draw blends for every a below 255; the rotated draw is flat.
    void drawtinted(int32_t index, int32_t x, int32_t y, uint32_t colour) const;
    void drawtintedmasked(int32_t index, int32_t x, int32_t y, uint32_t colour, const spanmask* mask,
                          int32_t maskx, int32_t masky) const;
    void drawtintedrotated(int32_t index, int32_t x, int32_t y, uint32_t colour) const;
};

// Every non-zero byte takes palette[byte], or the colour when flat. The
// palette holds at least 256 entries (0 past Java's), so any byte indexes it.
struct paletteglyphset : glyphset {
    allocatedmemory palette;  // uint32 per entry

    explicit paletteglyphset(memorymanager* owner) : glyphset(owner) {}
    // Releases xoffsets, yoffsets, heights, widths, palette, then the images.
    ~paletteglyphset();

    void draw(int32_t index, int32_t x, int32_t y, uint32_t colour, bool flat) const;
    void drawmasked(int32_t index, int32_t x, int32_t y, uint32_t colour, bool flat, const spanmask* mask,
                    int32_t maskx, int32_t masky) const;
    // A box w wide and h tall reading byte i × h + (h - 1 - j) at (x + i, y + j).
    void drawrotated(int32_t index, int32_t x, int32_t y, uint32_t colour, bool flat) const;
};

// Palette entries a set keeps at least, so that every byte indexes one.
constexpr int32_t paletteentries = 256;

// The colour, unchanged, on every pixel whose byte is not 0: rows × columns
// from the first target and source indexes of the current colour buffer;
// after each row the indexes move on by their skips (fillglyphrotated: the
// source moves by columnstep along a row and rowstep after it). The caller
// clips.
void fillglyph(const uint8_t* image, int64_t source, int64_t sourceskip, int64_t target, int64_t targetskip,
               int64_t columns, int64_t rows, uint32_t colour);
void fillglyphrotated(const uint8_t* image, int64_t source, int64_t columnstep, int64_t rowstep, int64_t target,
                      int64_t targetskip, int64_t columns, int64_t rows, uint32_t colour);

}  // namespace rastel
