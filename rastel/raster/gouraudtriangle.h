// Untextured Gouraud triangles: a colour per vertex, interpolated along the
// edges and each row in 8.8 words. drawgouraudtriangle<fog, heightblend,
// buffers, alpha> (16 members) calls fillgouraudspan<depth, alpha>.
#pragma once
#include "rastel/raster/colourprep.h"
#include "rastel/raster/modes.h"
#include "rastel/raster/records.h"
#include "rastel/raster/setupframe.h"
#include "rastel/raster/spanframe.h"

namespace rastel {

using trianglesetup = void (*)(const trianglerecord&);

template <depthmode depth, alphamode alpha>
struct gouraudspan {
    targetrows target;
    simd::i4 colours, coloursstep;
    simd::i4 weight, inverse;   // a and 256 - a per word

    explicit gouraudspan(const spanrecord& s)
        : colours(simd::load(s.colours)), coloursstep(simd::load(s.coloursstep)) {
        if constexpr (alpha == alphamode::constalpha) {
            weight = _mm_set1_epi32(static_cast<int32_t>(s.constalpha));
            inverse = _mm_sub_epi16(simd::splatwords(0x100), weight);
        }
    }

    void drawrow(int32_t row, const rowextent& r, simd::f4 edges) {
        uint32_t* first = target.colourrow(row) + r.xs;
        uint32_t* p = groupof(first);
        float* dp = nullptr;
        if constexpr (depth != depthmode::colouronly) {
            dp = groupof(target.depthrow(row) + r.xs);
            _mm_prefetch(reinterpret_cast<const char*>(dp), _MM_HINT_T1);
        }
        _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T2);
        const int lane = lanein(first);
        rowcolour c(colours, r, lane);
        simd::f4 z = _mm_setzero_ps(), z4 = z;
        if constexpr (depth != depthmode::colouronly) {
            rowdepth d(edges, r);
            z = firstlanes(d.z0, d.dz, lane);
            z4 = simd::splat(4.0f * d.dz);
        }
        walkgroups(lane, r.count, [&](simd::i4 mask) RASTER_ALWAYS_INLINE {
            if constexpr (depth != depthmode::colouronly)
                mask = _mm_and_si128(mask, simd::depthpasses(z, simd::loaddepths(dp)));
            if (simd::lanebits(mask) != 0) {
                simd::i4 pixels;
                if constexpr (alpha == alphamode::opaque) {
                    pixels = simd::highbytes(c.lanes01, c.lanes23);
                } else {
                    // (c a) >> 16 plus ((d 256)(256 - a)) >> 16, limited to 255.
                    simd::i4 old = simd::loadgroup(p);
                    simd::i4 low = _mm_add_epi16(simd::mulhigh(c.lanes01, weight),
                                                 simd::mulhigh(simd::bytesx256low(old), inverse));
                    simd::i4 high = _mm_add_epi16(simd::mulhigh(c.lanes23, weight),
                                                  simd::mulhigh(simd::bytesx256high(old), inverse));
                    pixels = _mm_packus_epi16(low, high);
                }
                simd::storemasked(p, mask, pixels);
                if constexpr (depth == depthmode::depthwrite) simd::storemasked(dp, mask, z);
            }
            p += 4;
            if constexpr (depth != depthmode::colouronly) {
                dp += 4;
                z = _mm_add_ps(z, z4);
            }
            c.next();
        });
    }
    void nextrow() { colours = _mm_add_epi16(colours, coloursstep); }
    void save(spanrecord& s) const { simd::store(s.colours, colours); }
};

template <depthmode depth, alphamode alpha>
void fillgouraudspan(spanrecord& s) {
    spanframe<gouraudspan<depth, alpha>>(s);
}

// The colour fields of the record, prepared once and re-aimed per half.
struct gouraudattributes {
    colourattribute colours;
    void upper(spanrecord& s, const triangleorder& o, int64_t skip, bool longleft) const {
        colours.upper(s.colours, s.coloursstep, o, skip, longleft);
    }
    void lower(spanrecord& s, const triangleorder& o, int64_t skip, bool restartright) const {
        colours.lower(s.colours, s.coloursstep, o, skip, restartright);
    }
};

template <bool fog, bool heightblend, void (*filler)(spanrecord&)>
inline void gouraudsetup(const trianglerecord& t, spanrecord& s) {
    gouraudattributes extra{mixedcolours<fog, heightblend>(t)};
    extra.colours.steps(ordertriangle(t));
    setupframe<filler>(t, s, extra);
}

// Opaque members write depth where a depth buffer is bound; translucent ones
// only test it, so a later triangle behind them is still drawn.
constexpr depthmode gouraudspandepth(buffers b, alphamode alpha) {
    if (b != buffers::colourdepth) return depthmode::colouronly;
    return alpha == alphamode::opaque ? depthmode::depthwrite : depthmode::depthtest;
}

template <bool fog, bool heightblend, buffers b, alphamode alpha>
void drawgouraudtriangle(const trianglerecord& t) {
    static_assert(b != buffers::depthonly, "depth-only triangles use drawdepthtriangle");
    spanrecord s;
    if constexpr (alpha == alphamode::constalpha) s.constalpha = t.constalpha;
    gouraudsetup<fog, heightblend, fillgouraudspan<gouraudspandepth(b, alpha), alpha>>(t, s);
}

// The member for a combination of modes, from a table built once.
// b is colourdepth or colouronly.
trianglesetup choosegouraudtriangle(bool fog, bool heightblend, buffers b, alphamode alpha);

}  // namespace rastel
