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

// Truncated texel coordinates of four lanes: wrap keeps the low seven bits
// of the truncated product (NaN and out of range truncate to 0x80000000,
// coordinate 0); clamp limits to 0..127 first (a NaN gives 0), then truncates.
template <addressing address>
inline RASTER_ALWAYS_INLINE simd::i4 texelcoordinates(simd::f4 products) {
    if constexpr (address == addressing::wrap) {
        return _mm_and_si128(_mm_cvttps_epi32(products), _mm_set1_epi32(127));
    } else {
        return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(products, _mm_setzero_ps()), simd::splat(127.0f)));
    }
}

// Texel indices v x 256 + u of four lanes from their u and v products, one
// per 32-bit lane.
template <addressing address>
inline RASTER_ALWAYS_INLINE simd::i4 texelindex(simd::f4 pu, simd::f4 pv) {
    return _mm_or_si128(texelcoordinates<address>(pu), _mm_slli_epi32(texelcoordinates<address>(pv), 8));
}

// The same from {pu, pv} pairs of lanes 0-1 and 2-3 (the ground's form),
// packed as four 16-bit words.
template <addressing address>
inline RASTER_ALWAYS_INLINE uint64_t texelindices(simd::f4 p01, simd::f4 p23) {
    simd::i4 words = _mm_packs_epi32(texelcoordinates<address>(p01), texelcoordinates<address>(p23));
    simd::i4 bytes = _mm_packus_epi16(words, words);  // u (low byte), v (high byte)
    return static_cast<uint64_t>(_mm_cvtsi128_si64(bytes));
}

inline RASTER_ALWAYS_INLINE simd::i4 fetchtexels(const uint32_t* texels, uint64_t indices) {
    return _mm_set_epi32(static_cast<int32_t>(texels[(indices >> 48) & 0xFFFF]),
                         static_cast<int32_t>(texels[(indices >> 32) & 0xFFFF]),
                         static_cast<int32_t>(texels[(indices >> 16) & 0xFFFF]),
                         static_cast<int32_t>(texels[indices & 0xFFFF]));
}

// The texels of four lanes as two pairs, lanes 0-1 and 2-3 in the low half of
// a register each: the pairs widen straight into the words the colour
// multiplies, and only the colour-key kinds join them into one register.
// An index fits in the low word of its lane, read with one extract each.
struct texelpairs {
    simd::i4 pair01, pair23;

    RASTER_ALWAYS_INLINE texelpairs(const uint32_t* texels, simd::i4 index)
        : pair01(_mm_unpacklo_epi32(texel<0>(texels, index), texel<1>(texels, index))),
          pair23(_mm_unpacklo_epi32(texel<2>(texels, index), texel<3>(texels, index))) {}
    // Bytes of pixels 0-1 and 2-3 as plain words.
    simd::i4 words01() const { return simd::byteswordslow(pair01); }
    simd::i4 words23() const { return simd::byteswordslow(pair23); }
    simd::i4 raw() const { return _mm_unpacklo_epi64(pair01, pair23); }

   private:
    template <int lane>
    static RASTER_ALWAYS_INLINE simd::i4 texel(const uint32_t* texels, simd::i4 index) {
        return _mm_cvtsi32_si128(static_cast<int32_t>(texels[_mm_extract_epi16(index, 2 * lane)]));
    }
};

// The texture coordinate along one row: the record's {u/z, v/z} pairs of
// lanes 0-1 and 2-3 regrouped once per row into u/z and v/z of the four
// lanes, so that a group multiplies each by the depth lanes with no shuffle.
struct rowtexcoords {
    simd::f4 u, v, u4, v4;

    RASTER_ALWAYS_INLINE rowtexcoords(simd::f4 quotients, const rowextent& r, int lane) {
        const rowquotients pairs(quotients, r, lane);
        u = _mm_shuffle_ps(pairs.uv01, pairs.uv23, _MM_SHUFFLE(2, 0, 2, 0));
        v = _mm_shuffle_ps(pairs.uv01, pairs.uv23, _MM_SHUFFLE(3, 1, 3, 1));
        u4 = _mm_shuffle_ps(pairs.uv4, pairs.uv4, _MM_SHUFFLE(0, 0, 0, 0));
        v4 = _mm_shuffle_ps(pairs.uv4, pairs.uv4, _MM_SHUFFLE(1, 1, 1, 1));
    }
    // u and v of the four lanes at depths z.
    RASTER_ALWAYS_INLINE void atdepth(simd::f4 z, simd::f4& pu, simd::f4& pv) const {
        pu = _mm_mul_ps(z, u);
        pv = _mm_mul_ps(z, v);
    }
    RASTER_ALWAYS_INLINE void next() {
        u = _mm_add_ps(u, u4);
        v = _mm_add_ps(v, v4);
    }
};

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

// The same values along one row, group by group; the texture coordinate as
// {u, v} pairs (rowquotients) or in separate u and v lanes (rowtexcoords).
template <bool secondary, class coordinates = rowquotients>
struct texturedlanes {
    rowcolour colour, second;   // second: a copy of colour without a secondary
    coordinates uv;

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
    static constexpr bool keyed = kind == texel::colourkey || kind == texel::colourkeyconstalpha;

    targetrows target;
    const uint32_t* texels;
    constantblend blend;

    explicit texturedspan(const spanrecord& s) : texturedfields<secondary>(s), texels(s.texels) {
        if constexpr (constweight) blend = constantblend::from<8>(s.constalpha);
    }

    // The lanes of the mask whose texel draws: a colour key of 0 and a texel
    // alpha of 128 or less take them away. low and high: the modulated
    // texels of pixels 0-1 and 2-3.
    RASTER_ALWAYS_INLINE static simd::i4 texeldraws(simd::i4 mask, const texelpairs& t, simd::i4 low, simd::i4 high) {
        if constexpr (keyed) mask = _mm_andnot_si128(_mm_cmpeq_epi32(t.raw(), _mm_setzero_si128()), mask);
        if constexpr (kind == texel::texelalpha) {
            const simd::i4 half = simd::splatwords(128);
            mask = _mm_and_si128(mask, _mm_packs_epi16(_mm_cmpgt_epi16(simd::alphawords(low), half),
                                                       _mm_cmpgt_epi16(simd::alphawords(high), half)));
        }
        return mask;
    }

    // The group's four pixels, written over or blended with the target's.
    RASTER_ALWAYS_INLINE simd::i4 pixels(simd::i4 low, simd::i4 high, const uint32_t* p) const {
        if constexpr (kind == texel::opaque || kind == texel::colourkey) {
            return _mm_packus_epi16(low, high);
        } else if constexpr (kind == texel::texelalpha) {
            // (p a + d (256 - a)) >> 8 in the 16-bit words of two pixels, for
            // the new words p and the target's bytes d.
            auto mix = [](simd::i4 fresh, simd::i4 target) RASTER_ALWAYS_INLINE {
                const simd::i4 a = simd::alphawords(fresh);
                const simd::i4 rest = _mm_sub_epi16(simd::splatwords(0x100), a);
                return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(fresh, a), _mm_mullo_epi16(target, rest)), 8);
            };
            const simd::i4 old = simd::loadgroup(p);
            return _mm_packus_epi16(mix(low, simd::byteswordslow(old)), mix(high, simd::byteswordshigh(old)));
        } else {
            return blend.over(low, high, simd::loadgroup(p));
        }
    }

    RASTER_ALWAYS_INLINE void drawrow(int32_t row, const rowextent& r, simd::f4 edges) {
        // Named locals, not a structured binding: the group lambda captures them.
        rowgroups<depth> g(target, row, r, edges);
        uint32_t* p = g.colour;
        const int lane = g.lane;
        depthlanes<depth>& d = g.depths;
        texturedlanes<secondary, rowtexcoords> l(*this, r, lane);
        // A local: the pixel stores may alias the member, which would be
        // reloaded every group.
        const uint32_t* const texture = texels;

        // Groups that fail the depth test entirely are skipped (their texels
        // cost more than the test), and so are groups whose texels all fail;
        // the rest store whole when every lane draws, merged with the target
        // otherwise.
        walkgroups(lane, r.count, [&](simd::i4 mask) RASTER_ALWAYS_INLINE {
            mask = d.test(mask);
            const int passed = simd::lanebits(mask);
            if (passed != 0) {
                simd::f4 pu, pv;
                l.uv.atdepth(d.z, pu, pv);
                const texelpairs t(texture, texelindex<address>(pu, pv));
                simd::i4 low = simd::mulhigh(t.words01(), l.colour.lanes01);
                simd::i4 high = simd::mulhigh(t.words23(), l.colour.lanes23);
                l.addsecondary(low, high);
                mask = texeldraws(mask, t, low, high);
                const int drawn = keyed || kind == texel::texelalpha ? simd::lanebits(mask) : passed;
                if (drawn == 15) [[likely]] {
                    simd::storegroup(p, pixels(low, high, p));
                    d.writeall();
                } else if (drawn != 0) {
                    simd::storegroup(p, simd::merge(mask, pixels(low, high, p), simd::loadgroup(p)));
                    d.writemerged(mask);
                }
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
