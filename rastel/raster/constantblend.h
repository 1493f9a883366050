// The constant-alpha blend of the span fillers, per channel:
// upper16(p x weight) + upper16(d x 256 x (256 - a)), limited to 255, for the
// new values p and the target's bytes d. The record keeps a x 0x00010001; new
// values in 8.8 (Gouraud colours) are weighed by a, plain values (textured
// and ground pixels) by a x 256: both give p a / 256 and d (256 - a) / 256,
// each truncated, with no clamp of p before the blend.
#pragma once
#include <cstdint>

#include "rastel/util/simd/simd.h"

namespace rastel {

struct constantblend {
    simd::i4 weight;    // the new values' multiplier per word
    simd::i4 inverse;   // 256 - a per word

    // scale 8: new values are plain (0 up to a few hundred); 0: 8.8 words.
    template <int scale>
    static constantblend from(uint32_t constalpha) {
        simd::i4 a = _mm_set1_epi32(static_cast<int32_t>(constalpha));
        return {_mm_slli_epi16(a, scale), _mm_sub_epi16(simd::splatwords(0x100), a)};
    }

    // Four pixels from new words of pixels 0-1 and 2-3 over the target's group.
    RASTER_ALWAYS_INLINE simd::i4 over(simd::i4 fresh01, simd::i4 fresh23, const void* target) const {
        return over(fresh01, fresh23, simd::loadgroup(target));
    }
    // The same over the target's pixels already loaded.
    RASTER_ALWAYS_INLINE simd::i4 over(simd::i4 fresh01, simd::i4 fresh23, simd::i4 old) const {
        simd::i4 low = _mm_add_epi16(simd::mulhigh(fresh01, weight), simd::mulhigh(simd::bytesx256low(old), inverse));
        simd::i4 high = _mm_add_epi16(simd::mulhigh(fresh23, weight), simd::mulhigh(simd::bytesx256high(old), inverse));
        return _mm_packus_epi16(low, high);
    }
};

}  // namespace rastel
