// The ground-wide shadow map: the sum (modulo 256) of every shadow added at
// a texel and not yet taken out. Only whether a byte is 0 matters to tiles.
//
// Map texel (gx, gz) is byte gz * width + gx. Shadow texel (sx, sz) (world
// x from sx << shadowshift) is map texel (sx + 1, sz + 1): a border one texel
// wide on every side is never written and stays 0. Tile (x, z) covers map
// texels x*n + 1 .. x*n + n along x, likewise along z.
//
// The shift and n are those the ground was built with, whatever the context
// holds later: n = tilesize >> shadowshift, 1 <= n <= 128.
#pragma once
#include <cstdint>

#include "rastel/util/memorymanager/allocatedmemory.h"

namespace rastel {

class memorymanager;
class ground;
struct shadow;

// Largest tile square a strip row takes: mapping coordinates 0..127 must
// reach every texel through a non-negative shift.
constexpr int32_t maxtexelspertile = 128;
// Strip rows are 256 bytes; squares start at column 4.
constexpr int32_t striprowbytes = 256;
constexpr int32_t firststripcolumn = 4;

class groundshadow {
public:
    // Zeroed map of (width * n + 2) x (height * n + 2) bytes of the owner
    // grid; OutOfMemory past 31 bits.
    groundshadow(memorymanager* memory, rastel::ground* owner, int32_t shadowshift, int32_t texelspertile);
    groundshadow(const groundshadow&) = delete;
    groundshadow& operator=(const groundshadow&) = delete;

    // The shadow's bytes added into (taken out of) the map with its texel
    // (0, 0) at shadow texel (x, z) + its origin, clipped to the interior;
    // marks the tiles under the changed texels dirty.
    void add(const shadow& object, int32_t x, int32_t z);
    void subtract(const shadow& object, int32_t x, int32_t z);
    // Marks dirty the tiles under map texels col..col+cols-1, row..row+rows-1.
    void markdirty(int32_t col, int32_t row, int32_t cols, int32_t rows);

    memorymanager* memory;
    rastel::ground* ground;
    int32_t width;          // map texels along x, border included
    int32_t height;         // along z
    int32_t texelspertile;  // n
    int32_t shadowshift;    // world units >> shadowshift = shadow texels
    allocatedmemory bytes;

private:
    template <bool adding>
    void combine(const shadow& object, int32_t x, int32_t z);
};

// The byte loops of add and subtract: `rows` runs of `cols` bytes, four per
// step and a tail of 0 to 3, map rows `mapstride` and source rows
// `sourcestride` apart.
void addbytes(uint8_t* map, int64_t mapstride, const uint8_t* source, int64_t sourcestride, int32_t cols,
              int32_t rows);
void subtractbytes(uint8_t* map, int64_t mapstride, const uint8_t* source, int64_t sourcestride, int32_t cols,
                   int32_t rows);

}  // namespace rastel
