// Textured span fillers: filltexturedspan<depth, texel, addressing,
// secondary> (42 members). Each pixel takes the texel at (z x u/z, z x v/z)
// of a 128 x 128 texture in rows 256 texels apart, multiplies it channel by
// channel by the Gouraud colour (upper half of texel byte x 8.8 word), adds
// the upper byte of the secondary colour in the secondary members, and then
// writes it (opaque, colourkey) or blends it with the target (texelalpha,
// constalpha, colourkeyconstalpha).
#pragma once
#include "rastel/raster/constantblend.h"
#include "rastel/raster/depthlanes.h"
#include "rastel/raster/modes.h"
#include "rastel/raster/spanframe.h"

namespace rastel {

// Texel indices of four lanes from {pu, pv} pairs of lanes 0-1 and 2-3:
// wrap keeps the low seven bits of the truncated product (NaN and out of
// range truncate to 0x80000000, index 0); clamp limits to 0..127 first (a
// NaN gives 0), then truncates. Packed as v x 256 + u in four 16-bit words.
template <addressing address>
inline RASTER_ALWAYS_INLINE uint64_t texelindices(simd::f4 p01, simd::f4 p23) {
    simd::i4 i01, i23;
    if constexpr (address == addressing::wrap) {
        const simd::i4 low7 = _mm_set1_epi32(127);
        i01 = _mm_and_si128(_mm_cvttps_epi32(p01), low7);
        i23 = _mm_and_si128(_mm_cvttps_epi32(p23), low7);
    } else {
        const simd::f4 zero = _mm_setzero_ps(), top = simd::splat(127.0f);
        i01 = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(p01, zero), top));
        i23 = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(p23, zero), top));
    }
    simd::i4 words = _mm_packs_epi32(i01, i23);       // u0 v0 u1 v1 u2 v2 u3 v3
    simd::i4 bytes = _mm_packus_epi16(words, words);  // u (low byte), v (high byte)
    return static_cast<uint64_t>(_mm_cvtsi128_si64(bytes));
}

inline RASTER_ALWAYS_INLINE simd::i4 fetchtexels(const uint32_t* texels, uint64_t indices) {
    return _mm_set_epi32(static_cast<int32_t>(texels[(indices >> 48) & 0xFFFF]),
                         static_cast<int32_t>(texels[(indices >> 32) & 0xFFFF]),
                         static_cast<int32_t>(texels[(indices >> 16) & 0xFFFF]),
                         static_cast<int32_t>(texels[indices & 0xFFFF]));
}

// Word 3 (alpha) of each pixel spread over its four words.
inline RASTER_ALWAYS_INLINE simd::i4 alphawords(simd::i4 pixels) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// The record fields a textured filler carries from row to row: the colour,
// the secondary colour (fog and height blend) and {u/z, v/z}, with steps.
template <bool secondary>
struct texturedfields {
    simd::i4 colours, coloursstep, secondarywords, secondarystep;
    simd::f4 texcoords, texcoordsstep;

    explicit texturedfields(const spanrecord& s)
        : colours(simd::load(s.colours)), coloursstep(simd::load(s.coloursstep)),
          texcoords(simd::load(s.texcoords)), texcoordsstep(simd::load(s.texcoordsstep)) {
        if constexpr (secondary) {
            secondarywords = simd::load(s.secondary);
            secondarystep = simd::load(s.secondarystep);
        }
    }
    void nextrow() {
        colours = _mm_add_epi16(colours, coloursstep);
        if constexpr (secondary) secondarywords = _mm_add_epi16(secondarywords, secondarystep);
        texcoords = _mm_add_ps(texcoords, texcoordsstep);
    }
    void save(spanrecord& s) const {
        simd::store(s.colours, colours);
        if constexpr (secondary) simd::store(s.secondary, secondarywords);
        simd::store(s.texcoords, texcoords);
    }
};

// The same values along one row, group by group.
template <bool secondary>
struct texturedlanes {
    rowcolour colour, second;   // second: a copy of colour without a secondary
    rowquotients uv;

    RASTER_ALWAYS_INLINE texturedlanes(const texturedfields<secondary>& f, const rowextent& r, int lane)
        : colour(f.colours, r, lane), second(secondary ? rowcolour(f.secondarywords, r, lane) : colour),
          uv(f.texcoords, r, lane) {}
    // Texel products of pixels 0-1 and 2-3 plus the secondary colour's
    // upper byte, saturated.
    RASTER_ALWAYS_INLINE void addsecondary(simd::i4& low, simd::i4& high) const {
        if constexpr (secondary) {
            low = _mm_adds_epu16(low, _mm_srli_epi16(second.lanes01, 8));
            high = _mm_adds_epu16(high, _mm_srli_epi16(second.lanes23, 8));
        }
    }
    RASTER_ALWAYS_INLINE void next() {
        uv.next();
        colour.next();
        if constexpr (secondary) second.next();
    }
};

template <depthmode depth, texel kind, addressing address, bool secondary>
struct texturedspan : texturedfields<secondary> {
    static constexpr bool constweight = kind == texel::constalpha || kind == texel::colourkeyconstalpha;

    targetrows target;
    const uint32_t* texels;
    constantblend blend;

    explicit texturedspan(const spanrecord& s) : texturedfields<secondary>(s), texels(s.texels) {
        if constexpr (constweight) blend = constantblend::from<8>(s.constalpha);
    }

    RASTER_ALWAYS_INLINE void drawrow(int32_t row, const rowextent& r, simd::f4 edges) {
        auto [p, lane, d] = rowgroups<depth>(target, row, r, edges);
        texturedlanes<secondary> l(*this, r, lane);
        // A local: the pixel stores may alias the member, which would be
        // reloaded every group.
        const uint32_t* const texture = texels;

        walkgroups(lane, r.count, [&](simd::i4 mask) RASTER_ALWAYS_INLINE {
            mask = d.test(mask);
            if (simd::lanebits(mask) != 0) {
                simd::f4 p01, p23;
                l.uv.atdepth(d.z, p01, p23);
                simd::i4 raw = fetchtexels(texture, texelindices<address>(p01, p23));
                simd::i4 low = simd::mulhigh(simd::byteswordslow(raw), l.colour.lanes01);
                simd::i4 high = simd::mulhigh(simd::byteswordshigh(raw), l.colour.lanes23);
                l.addsecondary(low, high);
                if constexpr (kind == texel::colourkey || kind == texel::colourkeyconstalpha)
                    mask = _mm_andnot_si128(_mm_cmpeq_epi32(raw, _mm_setzero_si128()), mask);
                simd::i4 pixels;
                if constexpr (kind == texel::opaque || kind == texel::colourkey) {
                    pixels = _mm_packus_epi16(low, high);
                } else if constexpr (kind == texel::texelalpha) {
                    // Drawn where a > 128: (p a + d (256 - a)) >> 8 in 16-bit words.
                    simd::i4 alow = alphawords(low), ahigh = alphawords(high);
                    const simd::i4 half = simd::splatwords(128), full = simd::splatwords(0x100);
                    simd::i4 drawn = _mm_packs_epi16(_mm_cmpgt_epi16(alow, half), _mm_cmpgt_epi16(ahigh, half));
                    mask = _mm_and_si128(mask, drawn);
                    simd::i4 old = simd::loadgroup(p);
                    simd::i4 blendlow = _mm_srli_epi16(
                        _mm_add_epi16(_mm_mullo_epi16(low, alow),
                                      _mm_mullo_epi16(simd::byteswordslow(old), _mm_sub_epi16(full, alow))), 8);
                    simd::i4 blendhigh = _mm_srli_epi16(
                        _mm_add_epi16(_mm_mullo_epi16(high, ahigh),
                                      _mm_mullo_epi16(simd::byteswordshigh(old), _mm_sub_epi16(full, ahigh))), 8);
                    pixels = _mm_packus_epi16(blendlow, blendhigh);
                } else {
                    pixels = blend.over(low, high, p);
                }
                simd::storemasked(p, mask, pixels);
                d.write(mask);
            }
            p += 4;
            d.next();
            l.next();
        });
    }
};

template <depthmode depth, texel kind, addressing address, bool secondary>
void filltexturedspan(spanrecord& s) {
    static_assert(depth != depthmode::depthtest || (kind == texel::texelalpha && secondary),
                  "the only depth-testing textured fillers are the texel-alpha ones with a secondary colour");
    spanframe<texturedspan<depth, kind, address, secondary>>(s);
}

}  // namespace rastel
