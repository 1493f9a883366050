/*
 * Matrix products, frustum planes, fog depth, colour vectors and shadow shifts for the view
 * setters, using SSE arithmetic in a fixed order of operations.
 */
#include "rastel/canvas/viewmath.h"

#include "rastel/raster/rendertarget.h"

namespace rastel {

void multiplymatrices(float* product, const float* view, const float* projection) {
    const __m128 p0 = _mm_load_ps(projection), p1 = _mm_load_ps(projection + 4);
    const __m128 p2 = _mm_load_ps(projection + 8), p3 = _mm_load_ps(projection + 12);
    for (int r = 0; r < 4; ++r) {
        const float* row = view + 4 * r;
        // The sums are grouped as the header states; regrouping them changes rounding, and with it
        // the bits of every derived plane.
        __m128 wy = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(row[3]), p3), _mm_mul_ps(_mm_set1_ps(row[1]), p1));
        __m128 zx = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(row[2]), p2), _mm_mul_ps(_mm_set1_ps(row[0]), p0));
        _mm_store_ps(product + 4 * r, _mm_add_ps(wy, zx));
    }
}

void extractfrustumplanes(float4 planes[6], const float* m) {
    // Column c has lane r = element 4r + c.
    __m128 columns[4];
    for (int c = 0; c < 4; ++c) columns[c] = _mm_setr_ps(m[c], m[4 + c], m[8 + c], m[12 + c]);
    for (int axis = 0; axis < 3; ++axis) {
        // Side 0 takes w plus the axis and side 1 w minus it, which gives the header's plane
        // order.
        __m128 sum = _mm_add_ps(columns[3], columns[axis]);
        __m128 difference = _mm_sub_ps(columns[3], columns[axis]);
        for (int side = 0; side < 2; ++side) {
            __m128 plane = side == 0 ? sum : difference;
            float4 p(plane);
            float lengthsquared = (p.x * p.x + p.y * p.y) + p.z * p.z;
            __m128 scale = _mm_rsqrt_ps(_mm_set1_ps(lengthsquared));
            planes[2 * axis + side].store(_mm_mul_ps(plane, scale));
        }
    }
}

float projecteddepth(const float* projection, float depth) {
    const __m128 p0 = _mm_load_ps(projection), p1 = _mm_load_ps(projection + 4);
    const __m128 p2 = _mm_load_ps(projection + 8), p3 = _mm_load_ps(projection + 12);
    const __m128 zero = _mm_setzero_ps();
    // Multiplying by zero keeps the sums transformpoint gives for (0, 0, depth), NaN included when
    // p0 or p1 hold an infinity.
    __m128 p = _mm_add_ps(_mm_mul_ps(zero, p1), _mm_mul_ps(zero, p0));
    p = _mm_add_ps(_mm_add_ps(p, _mm_mul_ps(_mm_set1_ps(depth), p2)), p3);
    return float4(screenproject(p)).z;
}

float4 colourvector(uint32_t colour) {
    // A byte of 255 becomes 65280.
    return float4(_mm_mul_ps(simd::bytestofloats(colour), _mm_set1_ps(256.0f)));
}

int32_t shadowshiftfor(int32_t size) {
    int32_t shift = 0;
    // Sizes of 1 or less, negatives included, give 0; 100 halves six times before reaching 1.
    while (size > 1) {
        size >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace rastel
