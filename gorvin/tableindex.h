// The colour table entry an HSL code reads at a lightness, eight codes at a
// time in 16-bit lanes: the code's lightness bits (0-6) times lightness,
// wrapped to 32 bits, shifted right by 7 and clamped to 2..126, take the
// place of bits 0-6.
#pragma once
#include <emmintrin.h>

#include <cstdint>

namespace gorvin {

inline __m128i tableIndexEight(__m128i codes, uint32_t lightness) {
    const __m128i low = _mm_set1_epi16(static_cast<int16_t>(lightness & 0xFFFF));
    const __m128i high = _mm_set1_epi16(static_cast<int16_t>(lightness >> 16));
    const __m128i bits = _mm_and_si128(codes, _mm_set1_epi16(0x7F));
    // The 32-bit product as two words. bits < 128, so bits × low < 2^23,
    // and the high word wraps as the 32-bit product does.
    const __m128i productlow = _mm_mullo_epi16(bits, low);
    const __m128i producthigh = _mm_add_epi16(_mm_mulhi_epu16(bits, low), _mm_mullo_epi16(bits, high));
    // product >> 7 = producthigh << 9 | productlow >> 7: above 126 whenever
    // the high word is not 0, so that case saturates to 0x7FFF.
    const __m128i big = _mm_andnot_si128(_mm_cmpeq_epi16(producthigh, _mm_setzero_si128()), _mm_set1_epi16(0x7FFF));
    const __m128i shifted = _mm_or_si128(_mm_srli_epi16(productlow, 7), big);
    const __m128i scaled = _mm_max_epi16(_mm_min_epi16(shifted, _mm_set1_epi16(126)), _mm_set1_epi16(2));
    // At most 0xFF80 + 126 = 0xFFFE: the table's missing entry 0xFFFF is never read.
    return _mm_add_epi16(_mm_and_si128(codes, _mm_set1_epi16(static_cast<int16_t>(0xFF80))), scaled);
}

}  // namespace gorvin
