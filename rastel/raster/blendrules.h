// The blend rules of the untextured 2D primitives (rectangle fills, lines,
// circles): one colour over a destination pixel, a whole word at a time.
// Sprite blits have rules of their own.
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "rastel/util/exception/exception.h"

namespace rastel {

enum fillmode : int32_t { fillcopy = 0, fillblend = 1, filladd = 2 };

// Blend: floor(c * a / 256) per channel once per colour, floor(d * (256 - a)
// / 256) per pixel; the result takes the colour's alpha.
struct blendterms {
    uint32_t premultiplied;  // red, green and blue of the colour, scaled by a / 256
    uint32_t inverse;        // 256 - a
    uint32_t alphabyte;      // a << 24
};

// The colour weighted by `weight` (floor(c * weight / 256) per channel), the
// pixel by `inverse`, and the alpha byte the result takes. The glyph draws
// weigh by coverage (b, 256 - b) or alpha (a, 255 - a), alpha byte 0.
inline blendterms weightedterms(uint32_t colour, uint32_t weight, uint32_t inverse, uint32_t alphabyte) {
    return {(((colour & 0x00FF00FFu) * weight >> 8) & 0x00FF00FFu) | (((colour & 0x0000FF00u) * weight >> 8) & 0x0000FF00u),
            inverse, alphabyte};
}

inline blendterms prepareblend(uint32_t colour) {
    const uint32_t alpha = colour >> 24;
    return weightedterms(colour, alpha, 256 - alpha, alpha << 24);
}

// Red and blue are scaled together, green apart: 0xFF00FF * 256 still fits.
inline uint32_t blendpixel(uint32_t d, const blendterms& terms) {
    const uint32_t rb = ((d & 0x00FF00FFu) * terms.inverse >> 8) & 0x00FF00FFu;
    const uint32_t g = ((d & 0x0000FF00u) * terms.inverse >> 8) & 0x0000FF00u;
    return ((rb | g) + terms.premultiplied) | terms.alphabyte;
}

// blendpixel on four pixels in 16-bit lanes: d * (256 - a) <= 255 * 256
// fits a lane, and the two floored terms of a channel sum to at most 255, so
// adding whole words carries into no neighbour.
inline __m128i blendfour(__m128i d, const blendterms& terms) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i inverse = _mm_set1_epi16(int16_t(terms.inverse));
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverse), 8);
    const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverse), 8);
    const __m128i scaled = _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0x00FFFFFF));
    const __m128i sum = _mm_add_epi32(scaled, _mm_set1_epi32(int32_t(terms.premultiplied)));
    return _mm_or_si128(sum, _mm_set1_epi32(int32_t(terms.alphabyte)));
}

// Per-channel saturating add of red, green and blue; alpha wraps.
inline uint32_t addpixel(uint32_t d, uint32_t c) {
    uint32_t rb = (d & 0x00FF00FFu) + (c & 0x00FF00FFu);
    uint32_t g = (d & 0x0000FF00u) + (c & 0x0000FF00u);
    const uint32_t rbcarry = rb & 0x01000100u, gcarry = g & 0x00010000u;
    rb = (rb | (rbcarry - (rbcarry >> 8))) & 0x00FF00FFu;
    g = (g | (gcarry - (gcarry >> 8))) & 0x0000FF00u;
    return rb | g | ((d >> 24) + (c >> 24)) << 24;
}

// The rules as one family over the mode, each on one pixel or on four (in
// 32-bit lanes). withblendrule picks the member once per draw.
template <fillmode mode>
struct blendrule;

template <>
struct blendrule<fillcopy> {
    uint32_t colour;
    uint32_t operator()(uint32_t) const { return colour; }
    __m128i operator()(__m128i) const { return _mm_set1_epi32(int32_t(colour)); }
};

template <>
struct blendrule<fillblend> {
    blendterms terms;
    uint32_t operator()(uint32_t d) const { return blendpixel(d, terms); }
    __m128i operator()(__m128i d) const { return blendfour(d, terms); }
};

template <>
struct blendrule<filladd> {
    uint32_t colour;
    uint32_t operator()(uint32_t d) const { return addpixel(d, colour); }
    // Red, green and blue saturate byte by byte; the alpha byte wraps.
    __m128i operator()(__m128i d) const {
        const __m128i c = _mm_set1_epi32(int32_t(colour)), alpha = _mm_set1_epi32(int32_t(0xFF000000u));
        return _mm_or_si128(_mm_andnot_si128(alpha, _mm_adds_epu8(d, c)), _mm_and_si128(alpha, _mm_add_epi8(d, c)));
    }
};

// Calls draw(rule) with the member for a blend code: 0 copy, 1 alphablend
// (a copy when the colour's alpha is 255), 2 additive. Any other code raises
// IllegalArgumentException with an empty message before anything is drawn.
template <class Draw>
void withblendrule(uint32_t colour, int32_t code, Draw&& draw) {
    switch (code) {
    case fillcopy:
        return draw(blendrule<fillcopy>{colour});
    case fillblend:
        if (colour >> 24 == 0xFF) return draw(blendrule<fillcopy>{colour});
        return draw(blendrule<fillblend>{prepareblend(colour)});
    case filladd:
        return draw(blendrule<filladd>{colour});
    }
    throw new IllegalArgumentException("");
}

}  // namespace rastel
