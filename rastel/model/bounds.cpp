// Extents and radii of the vertices that faces use.
#include <xmmintrin.h>

#include "rastel/model/model.h"
#include "rastel/util/simd/simd.h"

namespace rastel {
namespace {

// Truncation toward zero as the processor does it, kept in 16 bits.
int16_t truncate16(float value) { return static_cast<int16_t>(simd::truncatetoint(value)); }

}  // namespace

void model::calculatebounds() {
    float lowx = 32767.0f, lowy = 32767.0f, lowz = 32767.0f;
    float highx = -32768.0f, highy = -32768.0f, highz = -32768.0f;
    float xz = 0.0f, xyz = 0.0f;  // greatest squared distances from the axis and the origin
    const float4* p = positiondata();
    for (int32_t i = 0; i < normalcount; ++i) {
        float x = p[i].x, y = p[i].y, z = p[i].z;
        if (lowx > x) lowx = x;
        if (x > highx) highx = x;
        if (lowy > y) lowy = y;
        if (y > highy) highy = y;
        if (lowz > z) lowz = z;
        if (z > highz) highz = z;
        float flat = z * z + x * x;
        if (flat > xz) xz = flat;
        float full = y * y + flat;
        if (full > xyz) xyz = full;
    }
    minx = truncate16(lowx);
    maxx = truncate16(highx);
    miny = truncate16(lowy);
    maxy = truncate16(highy);
    minz = truncate16(lowz);
    maxz = truncate16(highz);
    // Radii round up unless the fraction is below 0.01.
    xzradius = truncate16(sqrtscalar(xz) + 0.99f);
    radius = truncate16(sqrtscalar(xyz) + 0.99f);
    boundsvalid = 1;
}

}  // namespace rastel
