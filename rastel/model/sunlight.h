// The sun term of a face corner: the corner's stored colour scaled by the
// sun's colour and by a light level from the angle between the normal and
// the sun direction.
#pragma once
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

#include "rastel/util/simd/float4.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

// Returns 0xFF000000 | the lit channels, each in 4..252. factor is 768 or
// 512 divided by the model's contrast; contrast 0 makes it infinite and the
// level 0x80000000, so every channel comes out 4 (the products wrap).
inline uint32_t vertexlight(const rendercontext& context, const float4& normal, uint32_t colour, float factor) {
    const float* sun = context.sundirection;
    float d = ((sun[2] * normal.z + sun[1] * normal.y) + sun[0] * normal.x) / normal.w;
    float k = d > 0.0f ? context.sunlit : context.sunback;  // NaN takes sunback
    uint32_t level = static_cast<uint32_t>(simd::truncatetoint((k * d * factor + context.ambient) * 256.0f));
    uint32_t lit = 0xFF000000u;
    for (int channel = 0; channel < 3; ++channel) {
        uint32_t value = (colour >> (16 - 8 * channel)) & 0xFF;
        uint32_t t = (value * context.suncolour[channel]) >> 8;
        int32_t scaled = static_cast<int32_t>(t * level) >> 8;  // 32-bit product, wraps
        lit |= static_cast<uint32_t>(std::clamp(scaled, 4, 252)) << (16 - 8 * channel);
    }
    return lit;
}

}  // namespace rastel
