// Per-vertex sun lighting of a shaded colour: the normal dotted with the sun
// direction gives a light factor, scaled by the front or back factor and
// raised by the ambient light, which multiplies each channel's sun colour.
// Products are formed in double precision and rounded to float where noted.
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

// c × J truncated toward zero and clamped to 0..255, decided in floating
// point so that no out-of-range or NaN value reaches the integer conversion.
// maxsd returns its second operand when the first is NaN, so NaN gives 0;
// both clamps are branch-free (the sign of the light varies vertex by vertex).
inline uint32_t lightChannel(double value) {
    const __m128d clamped = _mm_min_sd(_mm_max_sd(_mm_set_sd(value), _mm_setzero_pd()), _mm_set_sd(255.0));
    return static_cast<uint32_t>(_mm_cvttsd_si32(clamped));
}

// The float nearest 1/384, for normals of magnitude byte 0.
constexpr float unitnormalscale = 1.0f / 384.0f;

// The lit 24-bit colour of colour (channel order as in the table) for the
// normal (nx, ny, nz) with magnitude byte magnitude.
inline uint32_t sunLitColour(const NativeInterfacePeer& peer, const LightFactors& factors, uint32_t colour,
                             int16_t nx, int16_t ny, int16_t nz, uint8_t magnitude) {
    const float c1 = static_cast<float>(double((colour >> 16) & 0xFF) * peer.sunColour[0]);
    const float c2 = static_cast<float>(double((colour >> 8) & 0xFF) * peer.sunColour[1]);
    const float c3 = static_cast<float>(double(colour & 0xFF) * peer.sunColour[2]);
    const double dot = (double(nx) * peer.sunDirection[0] + double(ny) * peer.sunDirection[1]) +
                       double(nz) * peer.sunDirection[2];
    const float intensity = magnitude == 0 ? static_cast<float>(dot * unitnormalscale)
                                           : static_cast<float>(dot / (magnitude * 256.0));
    // Front or back factor by the sign of the light, selected without a branch.
    const __m128 facing = _mm_cmplt_ss(_mm_set_ss(intensity), _mm_setzero_ps());
    const float factor = _mm_cvtss_f32(_mm_or_ps(_mm_and_ps(facing, _mm_set_ss(factors.back)),
                                                 _mm_andnot_ps(facing, _mm_set_ss(factors.front))));
    const float light = static_cast<float>(double{intensity} * factor + peer.ambient);
    return lightChannel(double{c1} * light) << 16 | lightChannel(double{c2} * light) << 8 |
           lightChannel(double{c3} * light);
}

}  // namespace gorvin
