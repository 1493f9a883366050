// Corner preparation: the step between an object draw (a model's faces, a
// ground tile's triangles) and its triangle setup. The object supplies its
// corners' positions, normals, stored colours and point-light terms; this
// layer lights them by the sun, packs the 8.8 colour words, works out the
// height-blend factors, and turns a texture's kind and wrap flags into the
// setup's texel kind and addressing. Both object draws go through it, so
// their corners are lit and packed by the same arithmetic.
#pragma once
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

#include "rastel/raster/modes.h"
#include "rastel/raster/records.h"
#include "rastel/util/simd/float4.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

// The sun as the corner lighting reads it, copied from the render context.
struct sunlight {
    float direction[3];
    uint8_t colour[3];  // red, green, blue
    float lit;          // weight of a lit side (d > 0)
    float back;         // weight of the far side
    float ambient;
};

// A corner's stored colour (0x..RRGGBB) lit through its normal: 0xFF000000 |
// the lit channels, each limited to 4..252. The light level is
// (k d factor + ambient) x 256 truncated, d the cosine-like dot product over
// normal.w and k the lit or back weight (a NaN takes back). factor is 1 for
// the ground and 768 or 512 divided by a model's contrast; contrast 0 makes
// it infinite and the level 0x80000000, so every channel comes out 4 (the
// 32-bit products wrap).
inline uint32_t sunlitcolour(const sunlight& sun, const float4& normal, uint32_t colour, float factor) {
    const float* s = sun.direction;
    const float d = ((s[2] * normal.z + s[1] * normal.y) + s[0] * normal.x) / normal.w;
    const float k = d > 0.0f ? sun.lit : sun.back;
    const uint32_t level = static_cast<uint32_t>(simd::truncatetoint((k * d * factor + sun.ambient) * 256.0f));
    uint32_t lit = 0xFF000000u;
    for (int channel = 0; channel < 3; ++channel) {  // red, green, blue
        const uint32_t value = (colour >> (16 - 8 * channel)) & 0xFF;
        const uint32_t t = (value * sun.colour[channel]) >> 8;
        const int32_t scaled = static_cast<int32_t>(t * level) >> 8;  // 32-bit product, wraps
        lit |= static_cast<uint32_t>(std::clamp(scaled, 4, 252)) << (16 - 8 * channel);
    }
    return lit;
}

// 0xAARRGGBB as the record's 8.8 colour words B, G, R, A; words 4 to 7 zero.
inline simd::i4 colourwords(uint32_t colour) {
    return _mm_unpacklo_epi8(_mm_setzero_si128(), _mm_cvtsi32_si128(static_cast<int32_t>(colour)));
}

inline void storecornercolours(trianglerecord& t, const uint32_t (&colours)[3]) {
    for (int k = 0; k < 3; ++k) simd::store(t.colours[k], colourwords(colours[k]));
}

// The height-blend factors E of the three corners (lane 3 is carried along
// and read by nobody): (height - offset) x scale, limited to 0..1 (a NaN
// gives 0).
struct heightblending {
    float offset, scale;

    simd::f4 factors(simd::f4 heights) const {
        const simd::f4 e = _mm_mul_ps(_mm_sub_ps(heights, simd::splat(offset)), simd::splat(scale));
        return _mm_min_ps(_mm_max_ps(e, _mm_setzero_ps()), simd::splat(1.0f));
    }
    // A corner at full blend: the model draws drop such a face.
    static bool reachesfull(simd::f4 factors) {
        return (_mm_movemask_ps(_mm_cmpeq_ps(factors, simd::splat(1.0f))) & 7) != 0;
    }
    // The record's factors and blend colour (bytes x 256, lanes B, G, R, A).
    static void store(trianglerecord& t, simd::f4 factors, simd::f4 colour) {
        simd::store(t.blendfactors, factors);
        simd::store(t.blendcolour, colour);
    }
};

// The ground's blend, which the model draws after it share: full at height
// 2048 from height 0, toward (B, G, R, A) = (1, 0, 0, 1).
inline constexpr heightblending groundheightblend{0.0f, 1.0f / 2048.0f};
inline constexpr float groundblendcolour[4] = {1.0f, 0.0f, 0.0f, 1.0f};

// The setup's texel kind for a texture kind and the face's translucency (a
// constant alpha in trianglerecord::constalpha); per-texel alpha ignores it.
constexpr texel texelkind(int32_t kind, bool translucent) {
    if (kind == texturetexelalpha) return texel::texelalpha;
    if (kind == texturecolourkey) return translucent ? texel::colourkeyconstalpha : texel::colourkey;
    return translucent ? texel::constalpha : texel::opaque;
}

// Coordinates wrap modulo 128 when either wrap flag is set, else clamp.
constexpr addressing addressingof(bool wrapu, bool wrapv) {
    return wrapu || wrapv ? addressing::wrap : addressing::clamp;
}

}  // namespace rastel
