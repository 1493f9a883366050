// The per-pixel arithmetic of every sprite draw: a colour operation turns
// the source pixel s into t, then a blend writes t over the destination d.
// All four bytes (B, G, R, A) are treated alike, the alpha byte included.
//
//   modulate  t = (s c) >> 8          copy        t
//   plain     t = s                   alphablend  (t tA >> 8) + (d (w - tA) >> 8)
//   tint      t = (s a >> 8) + (c (255 - a) >> 8), c = a on alpha
//   addcolour t = min(s + c, 255)     additive    min(d + t, 255)
//   subcolour t = max(s - c, 0)
//
// c is the colour's byte, a its alpha. The alphablend weight w is 256 in
// groups of four and 255 for single pixels, so a transparent source leaves a
// grouped pixel as it is and lowers a single one by one.
//
// Products run in 16-bit lanes: a byte scaled by f is the high half of
// (byte x 256) x f. One code path serves both forms: a single pixel is a
// group whose other lanes are ignored.
#pragma once
#include <cstdint>
#include <cstring>

#include "rastel/draw2d/blitrecord.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

// The colour's terms, prepared once per draw.
struct colourterms {
    simd::i4 bytes;       // the colour's bytes in every pixel: addcolour, subcolour
    simd::i4 words;       // its bytes as words: the modulate factor
    simd::i4 tintweight;  // a in every word
    simd::i4 tintterm;    // (c (255 - a)) >> 8 per word, a's own on alpha

    static colourterms from(uint32_t colour) {
        const uint32_t a = colour >> 24;
        uint32_t term = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t c = shift == 24 ? a : (colour >> shift) & 0xFF;
            term |= (c * (255 - a) >> 8) << shift;
        }
        const simd::i4 all = _mm_set1_epi32(static_cast<int32_t>(colour));
        return {all, simd::byteswordslow(all), simd::splatwords(static_cast<int16_t>(a)),
                simd::byteswordslow(_mm_set1_epi32(static_cast<int32_t>(term)))};
    }
};

// Step 1 on four pixels (or one in lane 0).
template <colourop op>
RASTER_ALWAYS_INLINE inline simd::i4 transform(simd::i4 s, const colourterms& k) {
    if constexpr (op == colourop::plain) {
        return s;
    } else if constexpr (op == colourop::addcolour) {
        return simd::addbytessaturated(s, k.bytes);
    } else if constexpr (op == colourop::subcolour) {
        return simd::subbytessaturated(s, k.bytes);
    } else {
        simd::i4 low = simd::bytesx256low(s), high = simd::bytesx256high(s);
        if constexpr (op == colourop::modulate) {
            low = simd::mulhigh(low, k.words);
            high = simd::mulhigh(high, k.words);
        } else {
            low = _mm_add_epi16(simd::mulhigh(low, k.tintweight), k.tintterm);
            high = _mm_add_epi16(simd::mulhigh(high, k.tintweight), k.tintterm);
        }
        return _mm_packus_epi16(low, high);
    }
}

// Step 2: t over d. weight is 256 for groups of four, 255 for single pixels.
template <blendmode blend, int weight>
RASTER_ALWAYS_INLINE inline simd::i4 combine(simd::i4 t, simd::i4 d) {
    if constexpr (blend == blendmode::copy) {
        return t;
    } else if constexpr (blend == blendmode::additive) {
        return simd::addbytessaturated(d, t);
    } else {
        const simd::i4 full = simd::splatwords(weight);
        auto half = [&](simd::i4 t256, simd::i4 d256) {
            const simd::i4 alpha = simd::alphawords(_mm_srli_epi16(t256, 8));
            return _mm_add_epi16(simd::mulhigh(t256, alpha), simd::mulhigh(d256, _mm_sub_epi16(full, alpha)));
        };
        return _mm_packus_epi16(half(simd::bytesx256low(t), simd::bytesx256low(d)),
                                half(simd::bytesx256high(t), simd::bytesx256high(d)));
    }
}

// Whether a blend reads the destination.
template <blendmode blend>
inline constexpr bool readsdestination = blend != blendmode::copy;

// Four pixels at once: source s over destination d.
template <colourop op, blendmode blend>
RASTER_ALWAYS_INLINE inline simd::i4 spritegroup(simd::i4 s, simd::i4 d, const colourterms& k) {
    return combine<blend, 256>(transform<op>(s, k), d);
}

// Four pixels, each exactly as spritepixel makes it (the single-pixel
// weight), for the draws defined pixel by pixel.
template <colourop op, blendmode blend>
RASTER_ALWAYS_INLINE inline simd::i4 spritepixelsfour(simd::i4 s, simd::i4 d, const colourterms& k) {
    return combine<blend, 255>(transform<op>(s, k), d);
}

// One pixel: the single-pixel weight for alphablend.
template <colourop op, blendmode blend>
RASTER_ALWAYS_INLINE inline uint32_t spritepixel(uint32_t s, uint32_t d, const colourterms& k) {
    return simd::pixel0(combine<blend, 255>(transform<op>(simd::onepixel(s), k), simd::onepixel(d)));
}

// A run of n pixels from consecutive source pixels: groups of four (no
// alignment needed), then the last n mod 4 one at a time.
template <colourop op, blendmode blend>
RASTER_ALWAYS_INLINE inline void spriterun(uint32_t* destination, const uint32_t* source, int64_t n, const colourterms& k) {
    if constexpr (op == colourop::plain && blend == blendmode::copy) {
        std::memcpy(destination, source, size_t(n) * 4);  // the stored words as they are
        return;
    }
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const simd::i4 d = readsdestination<blend> ? simd::loadunaligned(destination + i) : _mm_setzero_si128();
        simd::storeunaligned(destination + i, spritegroup<op, blend>(simd::loadunaligned(source + i), d, k));
    }
    for (; i < n; ++i) destination[i] = spritepixel<op, blend>(source[i], destination[i], k);
}

}  // namespace rastel
