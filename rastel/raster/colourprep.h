// Per-vertex colour work of the colour setups: the fog factor and the
// mixing toward the fog and height-blend colours, four channels at once.
#pragma once
#include "rastel/canvas/rendertarget.h"
#include "rastel/raster/records.h"
#include "rastel/raster/setupframe.h"
#include "rastel/raster/simd.h"

namespace rastel {

// 0 up to fogstart, 1 from depth 1.0 on; a NaN depth gives 0.
inline simd::f4 fogfactor(float z) {
    simd::f4 f = _mm_mul_ss(_mm_sub_ss(_mm_set_ss(z), _mm_set_ss(fogstart)), _mm_set_ss(fogscale));
    f = _mm_min_ss(_mm_max_ss(f, _mm_setzero_ps()), _mm_set_ss(1.0f));
    return _mm_shuffle_ps(f, f, 0);
}

inline simd::f4 heightblendfactor(const trianglerecord& t, int vertex) {
    return simd::splat(t.blendfactors.lane[vertex]);
}

// Vertex colours of the untextured setups, mixed toward fog and the height
// blend colour as the variant asks; the plain variant keeps the record's
// words (even above 0xFF00) and steps from their float values.
template <bool fog, bool heightblend>
inline colourattribute mixedcolours(const trianglerecord& t) {
    colourattribute c;
    const simd::f4 one = simd::splat(1.0f);
    for (int i = 0; i < 3; ++i) {
        simd::i4 words = simd::load(t.colours[i]);
        simd::f4 colour = simd::wordstofloats(words);
        if constexpr (!fog && !heightblend) {
            c.start[i] = words;
            c.value[i] = colour;
        } else {
            simd::f4 mixed;
            if constexpr (fog && heightblend) {
                simd::f4 f = fogfactor(t.vertices[i].lane[2]), e = heightblendfactor(t, i);
                simd::f4 fogged = _mm_add_ps(_mm_mul_ps(f, fogcolourvector.load()),
                                             _mm_mul_ps(_mm_sub_ps(one, f), _mm_mul_ps(e, simd::load(t.blendcolour))));
                mixed = _mm_add_ps(fogged, _mm_mul_ps(_mm_sub_ps(one, f), _mm_mul_ps(_mm_sub_ps(one, e), colour)));
            } else if constexpr (fog) {
                simd::f4 f = fogfactor(t.vertices[i].lane[2]);
                mixed = _mm_add_ps(_mm_mul_ps(f, fogcolourvector.load()), _mm_mul_ps(_mm_sub_ps(one, f), colour));
            } else {
                simd::f4 e = heightblendfactor(t, i);
                mixed = _mm_add_ps(_mm_mul_ps(e, simd::load(t.blendcolour)), _mm_mul_ps(_mm_sub_ps(one, e), colour));
            }
            c.start[i] = simd::floatstowords(mixed);
            c.value[i] = mixed;
        }
    }
    return c;
}

}  // namespace rastel
