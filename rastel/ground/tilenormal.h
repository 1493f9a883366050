// The ground's normal at a point of a tile, from the normals of the tile's
// four grid corners: the tile builder lights corner colours with it, the 3D
// tile draw lights triangle corners.
#pragma once
#include <cstdint>

#include "rastel/canvas/float4.h"

namespace rastel {

// Which corner (0, 0), (size, 0), (size, size), (0, size) tile-local (a, e)
// is, as 0 to 3; -1 for any other point.
inline int tilecorner(int32_t a, int32_t e, int32_t size) {
    if (a == 0) return e == 0 ? 0 : e == size ? 3 : -1;
    if (a == size) return e == 0 ? 1 : e == size ? 2 : -1;
    return -1;
}

// corner[] in the order of tilecorner. A corner takes its own normal whole
// (no rounding there); elsewhere the mix along x at both z edges, then along
// z, with fx = a / size and fz = e / size; w is 1.
inline float4 tilenormal(const float4 (&corner)[4], int32_t a, int32_t e, int32_t size) {
    const int c = tilecorner(a, e, size);
    if (c >= 0) return corner[c];
    auto mix = [](const float4& p, const float4& q, float f) {
        return float4(p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f, 1.0f);
    };
    const float fx = static_cast<float>(a) / static_cast<float>(size);
    const float fz = static_cast<float>(e) / static_cast<float>(size);
    return mix(mix(corner[0], corner[1], fx), mix(corner[3], corner[2], fx), fz);
}

}  // namespace rastel
