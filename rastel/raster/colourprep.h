// Per-vertex colour work of the colour setups: the fog factor and the
// mixing toward the fog and height-blend colours, four channels at once.
#pragma once
#include "rastel/raster/records.h"
#include "rastel/raster/rendertarget.h"
#include "rastel/raster/setupframe.h"
#include "rastel/util/simd/simd.h"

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

// The fog and height-blend mix of vertex i's colour c (8.8 words as floats),
// per channel, as a multiply part M and an additive part S:
//   fog and height blend: M = (1 - f)((1 - E) c), S = f F + (1 - f)(E H)
//   fog:                  M = (1 - f) c,          S = f F
//   height blend:         M = (1 - E) c,          S = E H
// with f the vertex's fog factor, F the fog colour, E its height-blend
// factor and H the record's blend colour. The textured setups multiply the
// texel by M and add S; the untextured ones draw S + M.
struct vertexmix {
    simd::f4 multiply, secondary;
};

template <bool fog, bool heightblend>
inline vertexmix mixvertex(const trianglerecord& t, int i, simd::f4 c) {
    static_assert(fog || heightblend, "a plain vertex keeps its colour");
    const simd::f4 one = simd::splat(1.0f);
    if constexpr (fog && heightblend) {
        simd::f4 f = fogfactor(t.vertices[i].lane[2]), e = heightblendfactor(t, i);
        simd::f4 rest = _mm_sub_ps(one, f);
        return {_mm_mul_ps(rest, _mm_mul_ps(_mm_sub_ps(one, e), c)),
                _mm_add_ps(_mm_mul_ps(f, fogcolourvector.load()), _mm_mul_ps(rest, _mm_mul_ps(e, simd::load(t.blendcolour))))};
    } else if constexpr (fog) {
        simd::f4 f = fogfactor(t.vertices[i].lane[2]);
        return {_mm_mul_ps(_mm_sub_ps(one, f), c), _mm_mul_ps(f, fogcolourvector.load())};
    } else {
        simd::f4 e = heightblendfactor(t, i);
        return {_mm_mul_ps(_mm_sub_ps(one, e), c), _mm_mul_ps(e, simd::load(t.blendcolour))};
    }
}

// Vertex colours of the untextured setups, mixed toward fog and the height
// blend colour as the variant asks (S + M); the plain variant keeps the
// record's words (even above 0xFF00) and steps from their float values.
template <bool fog, bool heightblend>
inline colourattribute mixedcolours(const trianglerecord& t) {
    colourattribute c;
    for (int i = 0; i < 3; ++i) {
        simd::i4 words = simd::load(t.colours[i]);
        simd::f4 colour = simd::wordstofloats(words);
        if constexpr (!fog && !heightblend) {
            c.start[i] = words;
            c.value[i] = colour;
        } else {
            vertexmix m = mixvertex<fog, heightblend>(t, i, colour);
            simd::f4 mixed = _mm_add_ps(m.secondary, m.multiply);
            c.start[i] = simd::floatstowords(mixed);
            c.value[i] = mixed;
        }
    }
    return c;
}

}  // namespace rastel
