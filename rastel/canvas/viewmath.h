// Camera and fog arithmetic of the render context, as free functions over
// plain arrays so that each step can be checked on its own.
#pragma once
#include <cstdint>

#include "rastel/raster/rendertarget.h"
#include "rastel/util/simd/float4.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

// product = view x projection, row by row: row r is
// (w * P3 + y * P1) + (z * P2 + x * P0) for row r of view = (x, y, z, w).
// All three arrays are 16 floats, 16-byte aligned.
void multiplymatrices(float* product, const float* view, const float* projection);

// The six planes of m in clip space, in the order w + x, w - x, w + y, w - y,
// w + z, w - z, each scaled by the processor's reciprocal-square-root
// estimate of a^2 + b^2 + c^2 (about 12 bits, not refined). A point lies
// inside a plane when a*x + b*y + c*z + d >= 0.
void extractfrustumplanes(float4 planes[6], const float* m);

// The screen depth of the view-space point (0, 0, depth, 1) under the
// projection and the current viewport mapping. A negative projected z keeps
// its sign through the division by a negative w.
float projecteddepth(const float* projection, float depth);

// The point (x, y, z, 1) through a matrix of four rows, row vectors:
// ((x row0 + y row1) + z row2) + row3. m is 16-byte aligned.
inline __m128 transformpoint(const float* m, __m128 xyz) {
    __m128 x = _mm_shuffle_ps(xyz, xyz, _MM_SHUFFLE(0, 0, 0, 0));
    __m128 y = _mm_shuffle_ps(xyz, xyz, _MM_SHUFFLE(1, 1, 1, 1));
    __m128 z = _mm_shuffle_ps(xyz, xyz, _MM_SHUFFLE(2, 2, 2, 2));
    __m128 p = _mm_add_ps(_mm_mul_ps(x, _mm_load_ps(m)), _mm_mul_ps(y, _mm_load_ps(m + 4)));
    return _mm_add_ps(_mm_add_ps(p, _mm_mul_ps(z, _mm_load_ps(m + 8))), _mm_load_ps(m + 12));
}

// A point divided by its w in all four lanes (exact division), the sign bit
// of the undivided z ORed into the quotient's z so that a point behind the
// eye never gets a positive depth.
inline __m128 perspectivedivide(__m128 clip) {
    __m128 w = _mm_shuffle_ps(clip, clip, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_or_ps(_mm_div_ps(clip, w), _mm_and_ps(clip, _mm_castsi128_ps(simd::load(zsignmask))));
}

// A clip-space point to the screen: perspectivedivide, then scaled and
// offset by the viewport: (x, y, depth, 1).
inline __m128 screenproject(__m128 clip) {
    return _mm_add_ps(_mm_mul_ps(perspectivedivide(clip), viewportscale.load()), viewportoffset.load());
}

// |v| in 32 bits, for screen sizes from the processor's conversions:
// 0x80000000 (NaN or out of range) stays itself.
inline int32_t wrappedabs(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    return static_cast<int32_t>(v < 0 ? 0u - u : u);
}

// A colour 0xAARRGGBB as its bytes times 256, lanes blue, green, red, alpha.
float4 colourvector(uint32_t colour);

// How many times size halves while above 1: floor(log2(size)), 0 below 2.
int32_t shadowshiftfor(int32_t size);

}  // namespace rastel
