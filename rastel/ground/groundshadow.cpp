/*
 * Keeps the ground-wide shadow byte map and the ground's dirty-tile marks up to date as shadows
 * are added or taken out. The constructor sizes the map from the owner grid and zeroes it. add and
 * subtract both go through combine, which clips the shadow to the map interior, passes rows to
 * addbytes or subtractbytes, and then calls markdirty with the clipped texel rectangle. Because
 * both add and subtract wrap modulo 256, taking out a shadow at the place it was added restores
 * the bytes exactly.
 */
#include "rastel/ground/groundshadow.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "rastel/canvas/shadow.h"
#include "rastel/ground/ground.h"
#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

namespace {

// The side is computed in 64 bits; for example, 1000 tiles with n = 128 gives 128002.
int32_t mapside(int32_t tiles, int32_t n) {
    int64_t side = static_cast<int64_t>(tiles) * n + 2;
    if (side > INT32_MAX) throw new OutOfMemory("native(SIA)");
    return static_cast<int32_t>(side);
}

// Four bytes per step through the vector unit's bytewise wrap-around add or
// subtract, then the 0 to 3 left over one by one.
template <bool adding>
void combinebytes(uint8_t* map, int64_t mapstride, const uint8_t* source, int64_t sourcestride, int32_t cols,
                  int32_t rows) {
    for (int32_t r = 0; r < rows; ++r, map += mapstride, source += sourcestride) {
        int32_t i = 0;
        for (; i + 4 <= cols; i += 4) {
            int32_t m, s;
            // Going through memcpy reads and writes four bytes at any alignment.
            std::memcpy(&m, map + i, 4);
            std::memcpy(&s, source + i, 4);
            // Only the low 32 bits of the vector are used, and the bytewise add keeps carries
            // inside each byte: 0xFF + 0x01 becomes 0x00 with its neighbours unchanged.
            __m128i a = _mm_cvtsi32_si128(m), b = _mm_cvtsi32_si128(s);
            m = _mm_cvtsi128_si32(adding ? _mm_add_epi8(a, b) : _mm_sub_epi8(a, b));
            std::memcpy(map + i, &m, 4);
        }
        // For example, cols = 7 takes one four-byte step and then three single bytes.
        for (; i < cols; ++i) map[i] = static_cast<uint8_t>(adding ? map[i] + source[i] : map[i] - source[i]);
    }
}

}  // namespace

void addbytes(uint8_t* map, int64_t mapstride, const uint8_t* source, int64_t sourcestride, int32_t cols,
              int32_t rows) {
    combinebytes<true>(map, mapstride, source, sourcestride, cols, rows);
}

void subtractbytes(uint8_t* map, int64_t mapstride, const uint8_t* source, int64_t sourcestride, int32_t cols,
                   int32_t rows) {
    combinebytes<false>(map, mapstride, source, sourcestride, cols, rows);
}

groundshadow::groundshadow(memorymanager* memory_, rastel::ground* owner, int32_t shadowshift_, int32_t n)
    : memory(memory_),
      ground(owner),
      width(mapside(owner->width, n)),
      height(mapside(owner->height, n)),
      texelspertile(n),
      shadowshift(shadowshift_) {
    // The map size is also checked against INT32_MAX because allocatearray takes an int32 count.
    int64_t size = static_cast<int64_t>(width) * height;
    if (size > INT32_MAX) throw new OutOfMemory("native(SIA)");
    bytes = memory->allocatearray<1, 1>(static_cast<int32_t>(size));
    // Zeroing leaves the border at 0 and starts every texel with no shadow.
    std::memset(bytes.data, 0, static_cast<size_t>(size));
}

void groundshadow::add(const shadow& object, int32_t x, int32_t z) { combine<true>(object, x, z); }

void groundshadow::subtract(const shadow& object, int32_t x, int32_t z) { combine<false>(object, x, z); }

template <bool adding>
void groundshadow::combine(const shadow& object, int32_t x, int32_t z) {
    const int64_t sw = object.width;
    // An empty or unallocated shadow changes nothing and marks nothing dirty.
    if (sw <= 0 || object.height <= 0 || object.bytes.data == nullptr) return;
    // Never past the shadow's block, whatever size its maker set.
    const int64_t sh = std::min<int64_t>(object.height, object.bytes.count<1>() / sw);
    // In 64 bits: no position near +-2^31 wraps into the map.
    const int64_t col = static_cast<int64_t>(x) + object.originx + 1;
    // The + 1 steps past the map's border texel.
    const int64_t row = static_cast<int64_t>(z) + object.originz + 1;
    // The interior: columns 1 .. width - 2, rows 1 .. height - 2.
    const int64_t firstcol = std::max<int64_t>(col, 1), endcol = std::min<int64_t>(col + sw, width - 1);
    // For example, with a map width of 10 (interior columns 1..8), col = -2 and sw = 5, firstcol
    // is 1 and endcol is 3, so 2 columns are used and the source starts 3 texels in.
    const int64_t firstrow = std::max<int64_t>(row, 1), endrow = std::min<int64_t>(row + sh, height - 1);
    if (endcol <= firstcol || endrow <= firstrow) return;
    const int32_t cols = static_cast<int32_t>(endcol - firstcol), rows = static_cast<int32_t>(endrow - firstrow);
    uint8_t* map = bytes.as<uint8_t>() + firstrow * width + firstcol;
    const uint8_t* source = object.bytes.as<uint8_t>() + (firstrow - row) * sw + (firstcol - col);
    if constexpr (adding) addbytes(map, width, source, sw, cols, rows);
    else subtractbytes(map, width, source, sw, cols, rows);
    markdirty(static_cast<int32_t>(firstcol), static_cast<int32_t>(firstrow), cols, rows);
}

// map is non-negative, since firstrow and firstcol are at least 1, and it stays inside the
// interior.
void groundshadow::markdirty(int32_t col, int32_t row, int32_t cols, int32_t rows) {
    // An empty rectangle or an empty ground marks nothing.
    if (cols <= 0 || rows <= 0 || ground->width <= 0 || ground->height <= 0) return;
    // When the ground keeps no shadows it has no dirty bytes, so there is nothing to mark.
    if (ground->dirtytiles.data == nullptr) return;
    const int32_t n = texelspertile;
    // Tiles in steps of n, clamped to the grid (the border belongs to none).
    auto tilesof = [n](int32_t first, int32_t count, int32_t tiles, int32_t& from, int32_t& to) {
        // Map texel t belongs to tile (t - 1) / n; for example, with n = 4, texels 5..12 give from
        // = 1 and to = (5 + 8 - 2) / 4 = 2.
        from = std::clamp((first - 1) / n, 0, tiles - 1);
        // The sum is formed in 64 bits so that first + count cannot overflow.
        to = std::clamp(static_cast<int32_t>((static_cast<int64_t>(first) + count - 2) / n), 0, tiles - 1);
    };
    int32_t x0, x1, z0, z1;
    tilesof(col, cols, ground->width, x0, x1);
    tilesof(row, rows, ground->height, z0, z1);
    uint8_t* dirty = ground->dirtytiles.as<uint8_t>();
    // Every tile touched is set to 1, the only nonzero value isvalid accepts in the dirty bytes.
    for (int32_t cx = x0; cx <= x1; ++cx)
        for (int32_t cz = z0; cz <= z1; ++cz) dirty[ground->tileindex(cx, cz)] = 1;
}

}  // namespace rastel
