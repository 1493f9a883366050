// Ground span fillers: fillgroundspan<mapping, secondary, shadow, alpha>
// (22 members). Each pixel takes one texel, or three blended by the
// interpolated weights w0, w1 and w2 = 0xFFFF - w0 - w1 (mod 65536), at its
// mapping coordinate (scaled and offset per texture in the scaled kinds),
// multiplies it by the Gouraud colour, first darkened by the tile's shadow
// byte where there is a shadow map, adds the secondary colour's upper byte,
// and is written opaque or blended by a constant alpha.
#pragma once
#include "rastel/ground/groundmodes.h"
#include "rastel/raster/constantblend.h"
#include "rastel/raster/depthlanes.h"
#include "rastel/raster/spanframe.h"
#include "rastel/raster/texturedspan.h"

namespace rastel {

// Shadow bytes of four lanes at their unscaled coordinates {u, v} (pairs of
// lanes 0-1 and 2-3), each truncated coordinate limited to 0..127 before the
// shift so that every lane, in the span or beside it, reads inside the tile's
// n x n square (n - 1 = 127 >> shift) of the strip (rows 256 bytes apart).
// Returned as (s x 256) words for pixels 0-1 (first) and 2-3 (second).
struct shadowlanes {
    simd::i4 lanes01, lanes23;

    RASTER_ALWAYS_INLINE shadowlanes(const uint8_t* map, simd::i4 shift, simd::f4 p01, simd::f4 p23) {
        // Signed saturation to 16 bits keeps the order of the 32-bit values
        // (0x80000000 from NaN or range becomes -32768, so 0).
        simd::i4 words = _mm_packs_epi32(_mm_cvttps_epi32(p01), _mm_cvttps_epi32(p23));
        words = _mm_min_epi16(_mm_max_epi16(words, _mm_setzero_si128()), simd::splatwords(127));
        words = _mm_srl_epi16(words, shift);
        simd::i4 bytes = _mm_packus_epi16(words, words);   // u (low byte), v (high byte)
        uint64_t indices = static_cast<uint64_t>(_mm_cvtsi128_si64(bytes));
        simd::i4 shades = _mm_set_epi32(map[(indices >> 48) & 0xFFFF], map[(indices >> 32) & 0xFFFF],
                                        map[(indices >> 16) & 0xFFFF], map[indices & 0xFFFF]);
        // The byte in every byte of its pixel, then x 256 in every word.
        shades = _mm_or_si128(shades, _mm_slli_epi32(shades, 8));
        shades = _mm_or_si128(shades, _mm_slli_epi32(shades, 16));
        lanes01 = simd::bytesx256low(shades);
        lanes23 = simd::bytesx256high(shades);
    }
};

// The weight of one texture per channel word from {w0, w1, w0, w1} words of
// two pixels: field 0 or 1 of each pixel spread over its four words.
template <int field>
inline RASTER_ALWAYS_INLINE simd::i4 weightwords(simd::i4 weights) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(weights, _MM_SHUFFLE(field, field, field, field)),
                               _MM_SHUFFLE(field, field, field, field));
}

template <mapping map, bool secondary, bool shadow, alphamode alpha>
struct groundspan : texturedfields<secondary> {
    static constexpr bool three = map == mapping::triple || map == mapping::triplescaled;
    static constexpr int textures = three ? 3 : 1;
    // Scale and offset per texture in the scaled kinds; singlescaled without
    // shadow map has its scale folded into the coordinates by the setup.
    static constexpr bool scales = map == mapping::triplescaled || (map == mapping::singlescaled && shadow);
    static constexpr bool offsets = map == mapping::triplescaled || map == mapping::singlescaled;
    static constexpr depthmode depth = groundspandepth(map, alpha);

    targetrows target;
    const uint32_t* texels[3];
    const uint8_t* shadowmap;
    simd::i4 shadowshift;
    simd::f4 weights, weightsstep;
    simd::f4 scale[3], offset[3];
    constantblend blend;

    explicit groundspan(const spanrecord& s)
        : texturedfields<secondary>(s), texels{s.texels, s.texels2, s.texels3}, shadowmap(s.shadowmap) {
        if constexpr (shadow) shadowshift = simd::load(s.shadowmapping);
        if constexpr (three) {
            weights = simd::load(s.weights);
            weightsstep = simd::load(s.weightsstep);
        }
        for (int i = 0; i < textures; ++i) {
            if constexpr (scales) scale[i] = simd::load(s.mapscales[i]);
            if constexpr (offsets) offset[i] = simd::load(s.mapoffsets[i]);
        }
        if constexpr (alpha == alphamode::constalpha) blend = constantblend::from<8>(s.constalpha);
    }

    // Texel of texture i for four lanes at their unscaled coordinates.
    RASTER_ALWAYS_INLINE simd::i4 texelsof(int i, simd::f4 p01, simd::f4 p23) const {
        if constexpr (scales) {
            p01 = _mm_mul_ps(p01, scale[i]);
            p23 = _mm_mul_ps(p23, scale[i]);
        }
        if constexpr (offsets) {
            p01 = _mm_add_ps(p01, offset[i]);
            p23 = _mm_add_ps(p23, offset[i]);
        }
        return fetchtexels(texels[i], texelindices<addressing::wrap>(p01, p23));
    }

    void drawrow(int32_t row, const rowextent& r, simd::f4 edges) {
        // Named locals, not a structured binding: the group lambda captures them.
        rowgroups<depth> g(target, row, r, edges);
        uint32_t* p = g.colour;
        const int lane = g.lane;
        depthlanes<depth>& d = g.depths;
        texturedlanes<secondary> l(*this, r, lane);
        const rowcolour& c = l.colour;
        rowcolour w = three ? rowcolour(_mm_movelh_ps(weights, weights), _mm_movehl_ps(weights, weights), r, lane) : c;

        walkgroups(lane, r.count, [&](simd::i4 mask) RASTER_ALWAYS_INLINE {
            mask = d.test(mask);
            if (simd::lanebits(mask) != 0) {
                simd::f4 p01, p23;
                l.uv.atdepth(d.z, p01, p23);
                // Texel channels t of pixels 0-1 and 2-3, 0 to 255 each (a
                // blend of three can exceed 255 when w0 + w1 wraps).
                simd::i4 t01, t23;
                simd::i4 raw = texelsof(0, p01, p23);
                if constexpr (three) {
                    const simd::i4 all = _mm_set1_epi32(-1);
                    simd::i4 w2lanes01 = _mm_sub_epi16(_mm_sub_epi16(all, weightwords<0>(w.lanes01)), weightwords<1>(w.lanes01));
                    simd::i4 w2lanes23 = _mm_sub_epi16(_mm_sub_epi16(all, weightwords<0>(w.lanes23)), weightwords<1>(w.lanes23));
                    simd::i4 raw1 = texelsof(1, p01, p23), raw2 = texelsof(2, p01, p23);
                    t01 = _mm_add_epi16(
                        _mm_add_epi16(simd::mulhigh(simd::byteswordslow(raw), weightwords<0>(w.lanes01)),
                                      simd::mulhigh(simd::byteswordslow(raw1), weightwords<1>(w.lanes01))),
                        simd::mulhigh(simd::byteswordslow(raw2), w2lanes01));
                    t23 = _mm_add_epi16(
                        _mm_add_epi16(simd::mulhigh(simd::byteswordshigh(raw), weightwords<0>(w.lanes23)),
                                      simd::mulhigh(simd::byteswordshigh(raw1), weightwords<1>(w.lanes23))),
                        simd::mulhigh(simd::byteswordshigh(raw2), w2lanes23));
                } else {
                    t01 = simd::byteswordslow(raw);
                    t23 = simd::byteswordshigh(raw);
                }
                // The shade: the colour, darkened by the shadow byte s as c s / 256.
                simd::i4 shade01 = c.lanes01, shade23 = c.lanes23;
                if constexpr (shadow) {
                    shadowlanes s(shadowmap, shadowshift, p01, p23);
                    shade01 = simd::mulhigh(shade01, s.lanes01);
                    shade23 = simd::mulhigh(shade23, s.lanes23);
                }
                simd::i4 low = simd::mulhigh(t01, shade01);
                simd::i4 high = simd::mulhigh(t23, shade23);
                l.addsecondary(low, high);
                simd::i4 pixels;
                if constexpr (alpha == alphamode::opaque) pixels = _mm_packus_epi16(low, high);
                else pixels = blend.over(low, high, p);
                simd::storemasked(p, mask, pixels);
                d.write(mask);
            }
            p += 4;
            d.next();
            l.next();
            if constexpr (three) w.next();
        });
    }
    void nextrow() {
        texturedfields<secondary>::nextrow();
        if constexpr (three) weights = _mm_add_ps(weights, weightsstep);
    }
    void save(spanrecord& s) const {
        texturedfields<secondary>::save(s);
        if constexpr (three) simd::store(s.weights, weights);
    }
};

template <mapping map, bool secondary, bool shadow, alphamode alpha>
void fillgroundspan(spanrecord& s) {
    static_assert(alpha == alphamode::opaque || map == mapping::single || map == mapping::singlescaled,
                  "only the one-texture mappings blend by a constant alpha");
    static_assert(map != mapping::single || shadow || alpha != alphamode::opaque,
                  "one texture without shadow map, opaque, is filltexturedspan<depthwrite, opaque, wrap, ...>");
    spanframe<groundspan<map, secondary, shadow, alpha>>(s);
}

}  // namespace rastel
