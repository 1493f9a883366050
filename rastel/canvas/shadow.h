// The byte map of the footprint a model or a ground tile casts on the ground,
// seen from the sun: 1 where a projected triangle covers, 0 elsewhere. Its
// bytes live in the maker's arena and move with it; every access goes
// through `bytes`.
#pragma once
#include <cstdint>

#include "rastel/util/memorymanager/allocatedmemory.h"
#include "rastel/util/memorymanager/poolstorage.h"

namespace rastel {

class memorymanager;

struct shadow {
    // Allocates columns x rows bytes in owner and zeroes them. Raises
    // IllegalArgumentException for negative sizes and OutOfMemory when the
    // map cannot be had.
    shadow(memorymanager* owner, int32_t columns, int32_t rows);
    ~shadow();
    shadow(const shadow&) = delete;
    shadow& operator=(const shadow&) = delete;

    // The map holds at least columns x rows bytes (no block counts as 0).
    bool fits(int32_t columns, int32_t rows) const;
    // Zeroes the whole block, spare bytes included.
    void clear();
    // Sets to 1 the bytes the triangle covers: its rows from the top one up to
    // but not including the bottom one, in each the columns from the left edge
    // up to but not including the right edge, both truncated. Rows and columns
    // are clipped to the map, so nothing outside it is written.
    void filltriangle(int32_t row0, int32_t row1, int32_t row2, int32_t column0, int32_t column1,
                      int32_t column2);

    memorymanager* owner;
    int32_t width;     // columns, and the row stride in bytes
    int32_t height;    // rows
    int32_t originx;   // column 0 in shadow-map units, relative to where the ground places it
    int32_t originz;   // row 0, likewise
    int32_t endx;      // originx + width, kept for the makers
    int32_t endz;      // originz + height
    allocatedmemory bytes;
    pooluse pool;      // owner's storage record
};

// The triangle fill behind shadow::filltriangle, on a map of `rows` rows of
// `stride` bytes.
void fillbytetriangle(uint8_t* map, int32_t stride, int32_t rows, int32_t row0, int32_t row1,
                      int32_t row2, int32_t column0, int32_t column1, int32_t column2);

}  // namespace rastel
