// The rasteriser's SIMD vocabulary: thin inline helpers over SSE2, so that
// the setups and span fillers read as the algorithm. Four float lanes carry
// positions, depths and texture quotients; eight 16-bit words carry two
// pixels' 8.8 colours (B, G, R, A each).
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "rastel/util/simd/float4.h"

// Group bodies and texel fetches are small and run per four pixels; an
// out-of-line call there spills every vector of the row.
#define RASTER_ALWAYS_INLINE __attribute__((always_inline))

namespace rastel::simd {

using f4 = __m128;
using i4 = __m128i;

inline f4 load(const f32x4& v) { return _mm_load_ps(v.lane); }
inline i4 load(const u16x8& v) { return _mm_load_si128(reinterpret_cast<const __m128i*>(v.word)); }
inline i4 load(const i16x8& v) { return _mm_load_si128(reinterpret_cast<const __m128i*>(v.word)); }
inline i4 load(const u32x4& v) { return _mm_load_si128(reinterpret_cast<const __m128i*>(v.lane)); }
inline i4 loadmask(const uint32_t (&mask)[4]) { return _mm_load_si128(reinterpret_cast<const __m128i*>(mask)); }
inline void store(f32x4& v, f4 x) { _mm_store_ps(v.lane, x); }
inline void store(u16x8& v, i4 x) { _mm_store_si128(reinterpret_cast<__m128i*>(v.word), x); }
inline void store(i16x8& v, i4 x) { _mm_store_si128(reinterpret_cast<__m128i*>(v.word), x); }
inline void store(u32x4& v, i4 x) { _mm_store_si128(reinterpret_cast<__m128i*>(v.lane), x); }

inline i4 loadgroup(const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); }
inline f4 loaddepths(const float* p) { return _mm_load_ps(p); }
inline void storegroup(void* p, i4 x) { _mm_store_si128(static_cast<__m128i*>(p), x); }

// Four pixels anywhere in memory (sprite rows and 2D targets need no alignment).
inline i4 loadunaligned(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void storeunaligned(void* p, i4 x) { _mm_storeu_si128(static_cast<__m128i*>(p), x); }
// One pixel in lane 0, and back.
inline i4 onepixel(uint32_t p) { return _mm_cvtsi32_si128(static_cast<int>(p)); }
inline uint32_t pixel0(i4 x) { return static_cast<uint32_t>(_mm_cvtsi128_si32(x)); }

inline f4 splat(float x) { return _mm_set1_ps(x); }
inline i4 splatwords(int16_t x) { return _mm_set1_epi16(x); }
inline float lane0(f4 x) { return _mm_cvtss_f32(x); }
template <int k>
inline float lane(f4 x) { return _mm_cvtss_f32(_mm_shuffle_ps(x, x, _MM_SHUFFLE(k, k, k, k))); }

// The processor's reciprocal estimate, relative error at most 1.5 x 2^-12,
// used without refinement wherever the rasteriser divides.
inline float reciprocal12(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }

// Conversions as the processor does them: out of range or NaN gives
// 0x80000000. roundtoint rounds by the MXCSR mode (nearest, halves to even).
// Written as asm because the compiler folds the intrinsics of a constant
// argument by the language's rules, which saturate instead.
inline int32_t roundtoint(float x) {
    int32_t r;
    asm("cvtss2si %1, %0" : "=r"(r) : "x"(x));
    return r;
}
inline int32_t truncatetoint(float x) {
    int32_t r;
    asm("cvttss2si %1, %0" : "=r"(r) : "x"(x));
    return r;
}

// The four bytes of a pixel or colour (B, G, R, A) as four floats.
inline f4 bytestofloats(uint32_t bytes) {
    const i4 zero = _mm_setzero_si128();
    const i4 words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), zero);
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero));
}

// Four words (low half of the result) as four floats.
inline f4 wordstofloats(i4 words) { return _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, _mm_setzero_si128())); }

// Four floats to four 16-bit words (low half, repeated in the high half),
// truncated toward zero and limited to 0..65535: the 32768 bias lets the
// signed saturating pack do the clamping.
inline i4 floatstowords(f4 x) {
    i4 biased = _mm_sub_epi32(_mm_cvttps_epi32(x), _mm_set1_epi32(0x8000));
    i4 packed = _mm_packs_epi32(biased, biased);
    return _mm_add_epi16(packed, _mm_set1_epi16(static_cast<int16_t>(0x8000)));
}

// Four floats to four signed 16-bit steps, truncated and saturated.
inline i4 floatstosteps(f4 x) {
    i4 whole = _mm_cvttps_epi32(x);
    return _mm_packs_epi32(whole, whole);
}

// 8.8 colours to pixels: the high byte of each word, two registers of two
// pixels each giving four pixels.
inline i4 highbytes(i4 pixels01, i4 pixels23) {
    return _mm_packus_epi16(_mm_srli_epi16(pixels01, 8), _mm_srli_epi16(pixels23, 8));
}

// Pixel bytes to words: plain (0..255) or placed in the high byte (x 256).
inline i4 byteswordslow(i4 pixels) { return _mm_unpacklo_epi8(pixels, _mm_setzero_si128()); }
inline i4 byteswordshigh(i4 pixels) { return _mm_unpackhi_epi8(pixels, _mm_setzero_si128()); }
inline i4 bytesx256low(i4 pixels) { return _mm_unpacklo_epi8(_mm_setzero_si128(), pixels); }
inline i4 bytesx256high(i4 pixels) { return _mm_unpackhi_epi8(_mm_setzero_si128(), pixels); }

// Byte by byte, limited to 0..255.
inline i4 addbytessaturated(i4 a, i4 b) { return _mm_adds_epu8(a, b); }
inline i4 subbytessaturated(i4 a, i4 b) { return _mm_subs_epu8(a, b); }

// Words of two pixels (B, G, R, A each): every word of a pixel takes its A.
inline i4 alphawords(i4 words) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Unsigned 16 x 16 multiply, upper half: the 8.8 colour multiply.
inline i4 mulhigh(i4 a, i4 b) { return _mm_mulhi_epu16(a, b); }

// New values where the mask is set, old ones elsewhere.
inline i4 merge(i4 mask, i4 fresh, i4 old) {
    return _mm_or_si128(_mm_and_si128(mask, fresh), _mm_andnot_si128(mask, old));
}
inline f4 merge(i4 mask, f4 fresh, f4 old) {
    f4 m = _mm_castsi128_ps(mask);
    return _mm_or_ps(_mm_and_ps(m, fresh), _mm_andnot_ps(m, old));
}
inline int lanebits(i4 mask) { return _mm_movemask_ps(_mm_castsi128_ps(mask)); }

// Lanes whose new depth is less than or equal to the stored one (ordered:
// a NaN on either side fails).
inline i4 depthpasses(f4 fresh, f4 stored) { return _mm_castps_si128(_mm_cmple_ps(fresh, stored)); }

// Stores a group under its mask: nothing when no lane is set, the whole
// group when all are, a merge with the old contents otherwise.
inline void storemasked(void* p, i4 mask, i4 fresh) {
    int bits = lanebits(mask);
    if (bits == 0) return;
    if (bits != 15) fresh = merge(mask, fresh, loadgroup(p));
    storegroup(p, fresh);
}
inline void storemasked(float* p, i4 mask, f4 fresh) {
    int bits = lanebits(mask);
    if (bits == 0) return;
    if (bits != 15) fresh = merge(mask, fresh, _mm_load_ps(p));
    _mm_store_ps(p, fresh);
}

}  // namespace rastel::simd
