// Untextured Gouraud triangles: a colour per vertex, interpolated along the
// edges and each row in 8.8 words. drawgouraudtriangle<fog, heightblend,
// buffers, alpha> (16 members) calls fillgouraudspan<depth, alpha>.
#pragma once
#include "rastel/raster/colourprep.h"
#include "rastel/raster/constantblend.h"
#include "rastel/raster/depthlanes.h"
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
    constantblend blend;

    explicit gouraudspan(const spanrecord& s)
        : colours(simd::load(s.colours)), coloursstep(simd::load(s.coloursstep)) {
        if constexpr (alpha == alphamode::constalpha) blend = constantblend::from<0>(s.constalpha);
    }

    RASTER_ALWAYS_INLINE void drawrow(int32_t row, const rowextent& r, simd::f4 edges) {
        // Named locals, not a structured binding: the group lambda captures them.
        rowgroups<depth> g(target, row, r, edges);
        uint32_t* p = g.colour;
        const int lane = g.lane;
        depthlanes<depth>& d = g.depths;
        rowcolour c(colours, r, lane);
        walkgroups(lane, r.count, [&](simd::i4 mask) RASTER_ALWAYS_INLINE {
            mask = d.test(mask);
            if constexpr (depthlanes<depth>::tests) {
                // The depth result is a coin flip for the branch predictor:
                // every group is merged with its old pixels and stored.
                simd::i4 old = simd::loadgroup(p);
                simd::i4 pixels;
                if constexpr (alpha == alphamode::opaque) pixels = simd::highbytes(c.lanes01, c.lanes23);
                else pixels = blend.over(c.lanes01, c.lanes23, old);
                simd::storegroup(p, simd::merge(mask, pixels, old));
                d.writemerged(mask);
            } else {
                simd::i4 pixels;
                if constexpr (alpha == alphamode::opaque) pixels = simd::highbytes(c.lanes01, c.lanes23);
                else pixels = blend.over(c.lanes01, c.lanes23, p);
                simd::storemasked(p, mask, pixels);
            }
            p += 4;
            d.next();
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
    static constexpr uint32_t fields = spancolours;
    colourattribute colours;
    void upper(spanrecord& s, const triangleorder& o, int64_t skip, simd::i4 longlanes) const {
        colours.upper(s.colours, s.coloursstep, o, skip, longlanes);
    }
    void lower(spanrecord& s, const triangleorder& o, int64_t skip, simd::i4 restartlanes) const {
        colours.lower(s.lower.colours, s.lower.coloursstep, s.coloursstep, o, skip, restartlanes);
    }
};

template <bool fog, bool heightblend, void (*filler)(spanrecord&)>
inline void gouraudsetup(const trianglerecord& t, spanrecord& s) {
    gouraudattributes extra{mixedcolours<fog, heightblend>(t)};
    const triangleorder o = ordertriangle(t);
    extra.colours.steps(o);
    setupframe<filler>(t, s, extra, o);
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
