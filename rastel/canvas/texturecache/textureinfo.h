// The description of a texture, as Java hands it over with the texels or on
// its own. Java passes 19 values; eleven are kept, the rest nothing reads.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rastel/raster/modes.h"

namespace rastel {

// Number of values Java passes for one description.
constexpr int texturedescriptionvalues = 19;

// The material type whose faces keep their stored colours: no sun, no point lights.
constexpr uint8_t textureunlit = 6;

struct textureinfo {
    int16_t colour;       // HSL code standing for the texture (value 1)
    int32_t kind;         // texturekind, the whole value (value 2)
    uint8_t type;         // material type code (value 3)
    uint8_t greyblend;    // 256ths of blending a face colour toward grey (value 7)
    uint8_t brightness;   // brightening of a face colour, in 256ths (value 8)
    int8_t uspeed;        // signed scroll speeds (values 9, 10)
    int8_t vspeed;
    bool optional;        // may be left out by model and tile building (value 11)
    bool hidden;          // model building leaves such faces out (value 12)
    bool wrapu;           // either wrap flag set: coordinates wrap modulo 128 (value 14)
    bool wrapv;           // both clear: coordinates clamp to 0..127 (value 15)

    // Keeps the low bits of each kept value; a boolean is true when its low
    // byte is not 0. values[0] is value 1.
    void set(const int32_t (&values)[texturedescriptionvalues]);

    bool wraps() const { return wrapu || wrapv; }
    bool scrolls() const { return uspeed != 0 || vspeed != 0; }
};

static_assert(offsetof(textureinfo, kind) == 4);
static_assert(offsetof(textureinfo, wrapv) == 16);
static_assert(sizeof(textureinfo) == 20);

}  // namespace rastel
