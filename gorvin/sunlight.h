// Per-vertex sun lighting of a shaded colour: the normal dotted with the sun
// direction gives a light factor, scaled by the front or back factor and
// raised by the ambient light, which multiplies each channel's sun colour.
// Products are formed in double precision and rounded to float where noted;
// two vertices go through each double-precision operation, one per lane,
// with no branch on the data.
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "gorvin/nativeinterfacepeer.h"

namespace gorvin {

struct LightFactors {
    float front;  // dot product 0 or more
    float back;   // dot product below 0
};

// Once per call: scale × 768 / divisor. A divisor of 0 gives infinite or NaN
// factors, which the channel clamp turns into 0 or 255.
inline LightFactors lightFactors(const NativeInterfacePeer& peer, int32_t scaleDivisor) {
    return {static_cast<float>(double{peer.frontScale} * 768.0 / scaleDivisor),
            static_cast<float>(double{peer.backScale} * 768.0 / scaleDivisor)};
}

namespace lanes {

// Each lane rounded to the nearest float and widened back, as a cast to
// float of a double would.
inline __m128d tofloat(__m128d x) { return _mm_cvtps_pd(_mm_cvtpd_ps(x)); }

inline __m128d select(__m128d mask, __m128d ifset, __m128d ifclear) {
    return _mm_or_pd(_mm_and_pd(mask, ifset), _mm_andnot_pd(mask, ifclear));
}

// c × J truncated toward zero and clamped to 0..255 in each lane, decided in
// floating point so that no out-of-range or NaN value reaches the integer
// conversion. maxpd returns its second operand when the first is NaN, so NaN
// gives 0. The two channels land in 32-bit lanes 0 and 1.
inline __m128i channels(__m128d value) {
    const __m128d clamped = _mm_min_pd(_mm_max_pd(value, _mm_setzero_pd()), _mm_set1_pd(255.0));
    return _mm_cvttpd_epi32(clamped);
}

}  // namespace lanes

// The scalar form of lanes::channels.
inline uint32_t lightChannel(double value) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(lanes::channels(_mm_set1_pd(value))));
}

// The float nearest 1/384, for normals of magnitude byte 0.
constexpr float unitnormalscale = 1.0f / 384.0f;

// The call's sun in every lane: direction, ambient and factors widened to
// double once, the sun colour kept in single precision (see sunLitFour).
struct PairedSun {
    PairedSun(const NativeInterfacePeer& peer, const LightFactors& factors)
        : direction{_mm_set1_pd(peer.sunDirection[0]), _mm_set1_pd(peer.sunDirection[1]),
                    _mm_set1_pd(peer.sunDirection[2])},
          colour{_mm_set1_ps(peer.sunColour[0]), _mm_set1_ps(peer.sunColour[1]), _mm_set1_ps(peer.sunColour[2])},
          ambient(_mm_set1_pd(peer.ambient)),
          front(_mm_set1_pd(factors.front)),
          back(_mm_set1_pd(factors.back)) {}

    __m128d direction[3];
    __m128 colour[3];  // multipliers of colour bits 16-23, 8-15, 0-7
    __m128d ambient, front, back;
};

// Two vertices, one per double lane: c1..c3 the channels times the sun
// colour, the normal's components and its magnitude byte. Gives the two lit
// 24-bit colours in 32-bit lanes 0 and 1.
// Always inlined, like sunLitFour: out of line, the sun's vectors are
// reloaded and spilled around every call.
__attribute__((always_inline)) inline __m128i sunLitPair(const PairedSun& sun, __m128d c1, __m128d c2,
                                                         __m128d c3, __m128d nx, __m128d ny, __m128d nz,
                                                         __m128d magnitude) {
    using namespace lanes;
    const __m128d zero = _mm_setzero_pd();
    const __m128d dot = _mm_add_pd(_mm_add_pd(_mm_mul_pd(nx, sun.direction[0]), _mm_mul_pd(ny, sun.direction[1])),
                                   _mm_mul_pd(nz, sun.direction[2]));
    // Both forms in every lane; a lane of magnitude 0 divides by 0 and
    // discards the quotient.
    const __m128d scaled = _mm_mul_pd(dot, _mm_set1_pd(unitnormalscale));
    const __m128d divided = _mm_div_pd(dot, _mm_mul_pd(magnitude, _mm_set1_pd(256.0)));
    const __m128d intensity = tofloat(select(_mm_cmpeq_pd(magnitude, zero), scaled, divided));
    // Front or back factor by the sign of the light (NaN and 0 take front).
    const __m128d factor = select(_mm_cmplt_pd(intensity, zero), sun.back, sun.front);
    const __m128d light = tofloat(_mm_add_pd(_mm_mul_pd(intensity, factor), sun.ambient));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(channels(_mm_mul_pd(c1, light)), 16),
                                     _mm_slli_epi32(channels(_mm_mul_pd(c2, light)), 8)),
                        channels(_mm_mul_pd(c3, light)));
}

// Four vertices, one per 32-bit lane of each argument: the 24-bit colour,
// the normal's components (-32768..32767) and its magnitude byte. Gives the
// four lit 24-bit colours, lit two at a time.
__attribute__((always_inline)) inline __m128i sunLitFour(const PairedSun& sun, __m128i colour, __m128i nx,
                                                         __m128i ny, __m128i nz, __m128i magnitude) {
    // A channel byte times a float is exact in double, so rounding that
    // product to float equals the single-precision product.
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128 c1 = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(colour, 16), byte)), sun.colour[0]);
    const __m128 c2 = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(colour, 8), byte)), sun.colour[1]);
    const __m128 c3 = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(colour, byte)), sun.colour[2]);
    const auto upper = [](__m128i x) { return _mm_cvtepi32_pd(_mm_shuffle_epi32(x, _MM_SHUFFLE(3, 2, 3, 2))); };
    const auto upperfloats = [](__m128 x) { return _mm_cvtps_pd(_mm_movehl_ps(x, x)); };
    const __m128i low = sunLitPair(sun, _mm_cvtps_pd(c1), _mm_cvtps_pd(c2), _mm_cvtps_pd(c3), _mm_cvtepi32_pd(nx),
                                   _mm_cvtepi32_pd(ny), _mm_cvtepi32_pd(nz), _mm_cvtepi32_pd(magnitude));
    const __m128i high = sunLitPair(sun, upperfloats(c1), upperfloats(c2), upperfloats(c3), upper(nx), upper(ny),
                                    upper(nz), upper(magnitude));
    return _mm_unpacklo_epi64(low, high);
}

// The lit 24-bit colour of colour (channel order as in the table) for the
// normal (nx, ny, nz) with magnitude byte magnitude: sunLitFour with one
// vertex in every lane.
inline uint32_t sunLitColour(const PairedSun& sun, uint32_t colour, int16_t nx, int16_t ny, int16_t nz,
                             uint8_t magnitude) {
    const __m128i lit = sunLitFour(sun, _mm_set1_epi32(static_cast<int32_t>(colour)), _mm_set1_epi32(nx),
                                   _mm_set1_epi32(ny), _mm_set1_epi32(nz), _mm_set1_epi32(magnitude));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(lit));
}

inline uint32_t sunLitColour(const NativeInterfacePeer& peer, const LightFactors& factors, uint32_t colour,
                             int16_t nx, int16_t ny, int16_t nz, uint8_t magnitude) {
    return sunLitColour(PairedSun(peer, factors), colour, nx, ny, nz, magnitude);
}

}  // namespace gorvin
