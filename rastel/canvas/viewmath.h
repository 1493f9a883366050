// Camera and fog arithmetic of the render context, as free functions over
// plain arrays so that each step can be checked on its own.
#pragma once
#include <cstdint>

#include "rastel/canvas/float4.h"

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

// A colour 0xAARRGGBB as its bytes times 256, lanes blue, green, red, alpha.
float4 colourvector(uint32_t colour);

// How many times size halves while above 1: floor(log2(size)), 0 below 2.
int32_t shadowshiftfor(int32_t size);

// Truncated toward zero by the processor: out-of-range and NaN give INT32_MIN.
int32_t truncatetoint(float value);

}  // namespace rastel
