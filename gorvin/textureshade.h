// Colours blended toward grey and brightened by a texture's blend and
// brighten factors, four at a time in 16-bit lanes. Per channel c, with grey
// g (2 × lightness, 255 above 127), blend a and brighten e:
//   c' = (g × a + c × (256 − a)) >> 8, then min(c' × (256 + e), 65535) >> 8.
// Both products fit the words: g × a + c × (256 − a) is at most 255 × 256,
// and c' × (256 + e), at most 255 × 511, is taken from its low and high word.
#pragma once
#include <emmintrin.h>

#include <cstdint>

namespace gorvin {

namespace shadelanes {

// Two colours' channels (B, G, R, 0 words each) with their factors: the
// first colour's blend and brighten in words 0 and 1, the second's in 4 and 5.
inline __m128i shadeTwo(__m128i channels, __m128i factors, __m128i grey) {
    const __m128i blend = _mm_shufflehi_epi16(_mm_shufflelo_epi16(factors, 0x00), 0x00);
    const __m128i brighten = _mm_shufflehi_epi16(_mm_shufflelo_epi16(factors, 0x55), 0x55);
    const __m128i whole = _mm_set1_epi16(256);
    const __m128i blended = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(grey, blend), _mm_mullo_epi16(channels, _mm_sub_epi16(whole, blend))), 8);
    const __m128i f = _mm_add_epi16(brighten, whole);
    const __m128i scaled = _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epu16(blended, f), 8),
                                        _mm_srli_epi16(_mm_mullo_epi16(blended, f), 8));
    return _mm_min_epi16(scaled, _mm_set1_epi16(255));
}

}  // namespace shadelanes

// Four colours, one per 32-bit lane (bits 24-31 ignored), each shaded by its
// own factors: the four {blend, brighten} byte pairs in the low eight bytes
// of factors. Gives four 24-bit colours; {0, 0} leaves a colour unchanged.
inline __m128i textureShadeFour(__m128i colours, __m128i factors, uint32_t lightness) {
    const __m128i zero = _mm_setzero_si128();
    const int16_t g = lightness > 127 ? 255 : static_cast<int16_t>(lightness * 2);
    const __m128i grey = _mm_set_epi16(0, g, g, g, 0, g, g, g);
    const __m128i words = _mm_unpacklo_epi8(factors, zero);
    colours = _mm_and_si128(colours, _mm_set1_epi32(0xFFFFFF));
    const __m128i low = shadelanes::shadeTwo(_mm_unpacklo_epi8(colours, zero), _mm_unpacklo_epi32(words, words), grey);
    const __m128i high = shadelanes::shadeTwo(_mm_unpackhi_epi8(colours, zero), _mm_unpackhi_epi32(words, words), grey);
    return _mm_packus_epi16(low, high);
}

}  // namespace gorvin
