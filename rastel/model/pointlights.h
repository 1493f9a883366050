// The point-light term of a face corner, applied after the sun term in the
// point-lit face loops: each of the context's lights adds the corner's colour
// times the light's colour / 65535, times the attenuation, times max(0, N.D)
// / |D|^3 from the processor's unrefined estimates (about 12 bits each).
#pragma once
#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstdint>

#include "rastel/util/simd/float4.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

// Four bytes B, G, R, A of a colour as four floats.
inline __m128 colourbytes(uint32_t colour) {
    return simd::bytestofloats(colour);
}

inline float sum3(__m128 v) {
    float4 lanes(v);
    return (lanes.x + lanes.y) + lanes.z;
}

// local: the lights' positions in the model's space (the model's
// locallightpositions); position and normal: the corner's, in model space.
inline uint32_t pointlightterm(const rendercontext& context, const float4* local, uint32_t colour,
                               __m128 position, __m128 normal) {
    const int32_t n = context.lightcount;
    if (n <= 0) return colour;
    const __m128 c = colourbytes(colour);
    const __m128 f = _mm_mul_ps(c, _mm_set1_ps(1.0f / 65535.0f));
    __m128 acc = c;
    for (int32_t i = 0; i < n; ++i) {
        __m128 d = _mm_sub_ps(local[i].load(), position);
        float s = sum3(_mm_mul_ps(d, d));
        // A corner exactly at the light: 1 / 0 would turn the whole colour
        // into NaN; the light adds nothing there instead.
        if (s == 0.0f) continue;
        float facing = sum3(_mm_mul_ps(d, normal));
        __m128 w = _mm_mul_ss(_mm_max_ss(_mm_set_ss(facing), _mm_setzero_ps()),
                              _mm_set_ss(context.lightattenuation[i]));
        __m128 ss = _mm_set_ss(s);
        w = _mm_mul_ss(w, _mm_mul_ss(_mm_rcp_ss(ss), _mm_rsqrt_ss(ss)));
        w = _mm_shuffle_ps(w, w, _MM_SHUFFLE(0, 0, 0, 0));
        acc = _mm_add_ps(acc, _mm_mul_ps(_mm_mul_ps(colourbytes(context.lightcolours[i]), f), w));
    }
    // Nearest, ties to even; signed 16-bit then unsigned 8-bit saturation.
    __m128i whole = _mm_cvtps_epi32(acc);
    __m128i words = _mm_packs_epi32(whole, whole);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

}  // namespace rastel
