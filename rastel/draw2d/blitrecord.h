// What every sprite draw shares: its argument record, the colour operations
// and blend modes named by Java's codes, and the member tables that pick one
// specialised routine per pair of codes once per call.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rastel/raster/membertable.h"

namespace rastel {

struct sprite;

// Filled on the caller's stack; each family reads the fields it needs.
// (x, y) is where the sprite's full frame goes; z only the depth-tested
// family reads; width and height are the tiled or scaled rectangle.
struct blitrecord {
    int32_t x, y;
    float z;
    uint32_t colour;  // 0xAARRGGBB
    int32_t width, height;
};
static_assert(offsetof(blitrecord, z) == 8 && offsetof(blitrecord, colour) == 12 && sizeof(blitrecord) == 24);

// Java's codes 0 to 4 and 0 to 2.
enum class colourop : int32_t { modulate, plain, tint, addcolour, subcolour };
enum class blendmode : int32_t { copy, alphablend, additive };

struct spritemode {
    colourop op;
    blendmode blend;
    using word = modeword<spritemode, modefield<&spritemode::op, 5>, modefield<&spritemode::blend, 3>>;
};

// A family's member for Java's codes, or null when either is out of range.
template <class members>
inline auto choosespritemember(int32_t op, int32_t blend) -> decltype(choosemember<spritemode, members>({})) {
    if (op < 0 || op > 4 || blend < 0 || blend > 2) return nullptr;
    return choosemember<spritemode, members>({colourop(op), blendmode(blend)});
}

using spritedraw = void (*)(const sprite&, const blitrecord&);

}  // namespace rastel
