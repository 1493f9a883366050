// The row walk every triangle setup shares: vertex order, truncated rows,
// edge steps from unrefined reciprocals, clipping of rows to the viewport,
// the choice of sides and the restart of one side for the lower half, which
// the span filler takes over after the upper half's rows (one call).
//
// Row arithmetic is 64-bit: a vertex off at 1e30 or NaN truncates to
// 0x80000000, and 32-bit differences of such rows would wrap into row counts
// that reach outside the viewport.
#pragma once
#include <algorithm>
#include <cstdint>

#include "rastel/raster/records.h"
#include "rastel/raster/rendertarget.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

// Vertex order by screen row, the truncated rows and the edges' reciprocals.
struct triangleorder {
    int top, middle, bottom;
    int64_t rtop, rmid, rbot;
    float rlong, rupper, rlower;   // top-bottom, top-middle, middle-bottom
};

// The order for each outcome of (y1 > y0, y2 > y1, y2 > y0), bit 0 first,
// as the comparison tree top-down would choose it: among equal y the later
// vertex of the record comes first, and a comparison with a NaN is false.
struct vertexorder {
    uint8_t top, middle, bottom;
};
inline constexpr vertexorder vertexorders[8] = {
    {2, 1, 0},  // y1 <= y0, y2 <= y1, y2 <= y0
    {2, 0, 1},  // y1 > y0,  y2 <= y1, y2 <= y0
    {1, 2, 0},  // y1 <= y0, y2 > y1,  y2 <= y0
    {0, 1, 2},  // y1 > y0,  y2 > y1
    {1, 0, 2},  // y1 <= y0, y2 > y0
    {0, 2, 1},  // y1 > y0,  y2 <= y1, y2 > y0
    {1, 0, 2},  // y1 <= y0, y2 > y0
    {0, 1, 2},  // y1 > y0,  y2 > y1
};

inline triangleorder ordertriangle(const trianglerecord& t) {
    // {y0, y1, y2} truncated at once; the comparisons as one mask.
    const simd::f4 ys = _mm_set_ps(0.0f, t.vertices[2].lane[1], t.vertices[1].lane[1], t.vertices[0].lane[1]);
    const simd::f4 later = _mm_shuffle_ps(ys, ys, _MM_SHUFFLE(3, 2, 2, 1));    // y1, y2, y2
    const simd::f4 earlier = _mm_shuffle_ps(ys, ys, _MM_SHUFFLE(3, 0, 1, 0));  // y0, y1, y0
    const int outcome = _mm_movemask_ps(_mm_cmpgt_ps(later, earlier)) & 7;
    const vertexorder v = vertexorders[outcome];
    alignas(16) int32_t rows[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(rows), _mm_cvttps_epi32(ys));
    triangleorder o;
    o.top = v.top;
    o.middle = v.middle;
    o.bottom = v.bottom;
    o.rtop = rows[v.top];
    o.rmid = rows[v.middle];
    o.rbot = rows[v.bottom];
    // The divisor is the difference of the truncated rows, floored at 1e-6.
    auto edge = [](int64_t rows) { return simd::reciprocal12(std::max(static_cast<float>(rows), leastrows)); };
    o.rlong = edge(o.rbot - o.rtop);
    o.rupper = edge(o.rmid - o.rtop);
    o.rlower = edge(o.rbot - o.rmid);
    return o;
}

// The lanes (words) a side of a two-sided field takes: left 0-1 (words 0-3),
// right 2-3 (words 4-7).
alignas(16) inline constexpr uint32_t leftlanes[4] = {~0u, ~0u, 0, 0};
alignas(16) inline constexpr uint32_t rightlanes[4] = {0, 0, ~0u, ~0u};

// All ones when lane 0 of a is greater than lane 0 of b (false with a NaN):
// the sides are chosen by selects, as the comparisons are coin flips.
inline simd::i4 spreadgreater(simd::f4 a, simd::f4 b) {
    const simd::f4 greater = _mm_cmpgt_ss(a, b);
    return _mm_castps_si128(_mm_shuffle_ps(greater, greater, _MM_SHUFFLE(0, 0, 0, 0)));
}

// A pair of floats per vertex interpolated along the edges ({x, z} of the
// edges, {u/z, v/z} of the texture), left pair in lanes 0-1, right in 2-3.
struct pairattribute {
    simd::f4 value[3];                        // lanes 0-1 (repeated in 2-3)
    simd::f4 longstep, upperstep, lowerstep;  // lanes 0-1

    void steps(const triangleorder& o) {
        longstep = _mm_mul_ps(_mm_sub_ps(value[o.bottom], value[o.top]), simd::splat(o.rlong));
        upperstep = _mm_mul_ps(_mm_sub_ps(value[o.middle], value[o.top]), simd::splat(o.rupper));
        lowerstep = _mm_mul_ps(_mm_sub_ps(value[o.bottom], value[o.middle]), simd::splat(o.rlower));
    }
    // Both sides start at the top vertex, advanced by the rows skipped;
    // longlanes: the lanes of the long edge's side.
    void upper(f32x4& field, f32x4& step, const triangleorder& o, int64_t skip, simd::i4 longlanes) const {
        simd::f4 st = simd::merge(longlanes, _mm_movelh_ps(longstep, longstep), _mm_movelh_ps(upperstep, upperstep));
        simd::f4 top = _mm_movelh_ps(value[o.top], value[o.top]);
        simd::store(step, st);
        simd::store(field, _mm_add_ps(top, _mm_mul_ps(simd::splat(static_cast<float>(skip)), st)));
    }
    // One side restarts at the middle vertex along the lower edge: its start
    // in both pairs, and the lower half's steps, the kept side's from the
    // upper half's; restartlanes: the lanes of the restarting side.
    void lower(f32x4& start, f32x4& step, const f32x4& upperhalfstep, const triangleorder& o, int64_t skip,
               simd::i4 restartlanes) const {
        simd::f4 fresh = _mm_add_ps(value[o.middle], _mm_mul_ps(simd::splat(static_cast<float>(skip)), lowerstep));
        simd::store(start, _mm_movelh_ps(fresh, fresh));
        simd::store(step, simd::merge(restartlanes, _mm_movelh_ps(lowerstep, lowerstep), simd::load(upperhalfstep)));
    }
};

// An 8.8 colour per vertex: its start words and the floats its steps come
// from; steps are truncated and saturated to signed 16 bits, and start values
// advance by skip times the step in 16-bit wrap-around.
struct colourattribute {
    simd::i4 start[3];                        // words 0-3
    simd::f4 value[3];
    simd::i4 longstep, upperstep, lowerstep;  // words 0-3

    void steps(const triangleorder& o) {
        longstep = simd::floatstosteps(_mm_mul_ps(_mm_sub_ps(value[o.bottom], value[o.top]), simd::splat(o.rlong)));
        upperstep = simd::floatstosteps(_mm_mul_ps(_mm_sub_ps(value[o.middle], value[o.top]), simd::splat(o.rupper)));
        lowerstep = simd::floatstosteps(_mm_mul_ps(_mm_sub_ps(value[o.bottom], value[o.middle]), simd::splat(o.rlower)));
    }
    static simd::i4 advance(simd::i4 words, simd::i4 step, int64_t skip) {
        return _mm_add_epi16(words, _mm_mullo_epi16(simd::splatwords(static_cast<int16_t>(skip)), step));
    }
    void upper(u16x8& field, i16x8& step, const triangleorder& o, int64_t skip, simd::i4 longlanes) const {
        simd::i4 st = simd::merge(longlanes, _mm_unpacklo_epi64(longstep, longstep), _mm_unpacklo_epi64(upperstep, upperstep));
        simd::store(step, st);
        simd::store(field, advance(_mm_unpacklo_epi64(start[o.top], start[o.top]), st, skip));
    }
    void lower(u16x8& restart, i16x8& step, const i16x8& upperhalfstep, const triangleorder& o, int64_t skip,
               simd::i4 restartlanes) const {
        simd::i4 fresh = advance(start[o.middle], lowerstep, skip);
        simd::store(restart, _mm_unpacklo_epi64(fresh, fresh));
        simd::store(step, simd::merge(restartlanes, _mm_unpacklo_epi64(lowerstep, lowerstep), simd::load(upperhalfstep)));
    }
};

// The fields of a spanrecord a setup interpolates besides the edges.
enum spanfield : uint32_t { spancolours = 1, spansecondary = 2, spantexcoords = 4, spanweights = 8 };

// lowerhalf::begin of a setup interpolating `fields`: the restarting side
// of each takes the lower half's start, the steps the lower half's; the kept
// side goes on from where the upper half left it.
template <uint32_t fields>
void beginlowerhalf(spanrecord& s) {
    const lowerhalf& l = s.lower;
    const simd::i4 side = simd::load(l.restartlanes);
    auto restart = [side](auto& field, auto& step, const auto& start, const auto& startstep) {
        simd::store(field, simd::merge(side, simd::load(start), simd::load(field)));
        step = startstep;
    };
    restart(s.edges, s.edgesstep, l.edges, l.edgesstep);
    if constexpr ((fields & spancolours) != 0) restart(s.colours, s.coloursstep, l.colours, l.coloursstep);
    if constexpr ((fields & spansecondary) != 0) restart(s.secondary, s.secondarystep, l.secondary, l.secondarystep);
    if constexpr ((fields & spantexcoords) != 0) restart(s.texcoords, s.texcoordsstep, l.texcoords, l.texcoordsstep);
    if constexpr ((fields & spanweights) != 0) restart(s.weights, s.weightsstep, l.weights, l.weightsstep);
}

// Nothing beyond x and depth (the depth-only and 2D setups).
struct noattributes {
    static constexpr uint32_t fields = 0;
    void upper(spanrecord&, const triangleorder&, int64_t, simd::i4) const {}
    void lower(spanrecord&, const triangleorder&, int64_t, simd::i4) const {}
};

// The frame: sorts, steps the edges, clips rows to the viewport and calls
// the filler once for both halves when either has rows. extra.upper fills
// the family's own fields of the record, extra.lower their lower-half block
// (s.lower), and attributes::fields names them for its begin.
template <void (*filler)(spanrecord&), class attributes>
inline void setupframe(const trianglerecord& t, spanrecord& s, const attributes& extra, const triangleorder& o) {
    pairattribute edges;
    for (int i = 0; i < 3; ++i) {
        simd::f4 v = simd::load(t.vertices[i]);
        edges.value[i] = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 0, 2, 0));  // {x, z, x, z}
    }
    edges.steps(o);

    const int64_t vtop = viewport.y;
    const int64_t vend = static_cast<int64_t>(viewport.y) + viewport.height;
    int64_t row = o.rtop, skip = 0;
    if (o.rtop < vtop) {
        skip = vtop - o.rtop;
        row = vtop;
    }
    int64_t upperrows = std::min(o.rmid, vend) - row;
    // The long edge is the left side when the upper edge's x step is greater.
    const simd::i4 longlanes = _mm_xor_si128(spreadgreater(edges.upperstep, edges.longstep), simd::loadmask(rightlanes));
    edges.upper(s.edges, s.edgesstep, o, skip, longlanes);
    extra.upper(s, o, skip, longlanes);
    s.row = static_cast<int32_t>(row);

    // The lower half starts below the upper half's rows, or, when the upper
    // half has none, at the first row, its edge advanced by the rows above.
    int64_t lowerrows = o.rbot - o.rmid;
    if (upperrows > 0) {
        row += upperrows;
        skip = 0;
    } else {
        skip = -upperrows;
        lowerrows += upperrows;
        upperrows = 0;
    }
    lowerrows = std::max<int64_t>(std::min(vend - row, lowerrows), 0);
    if (upperrows == 0 && lowerrows == 0) return;
    // The right side restarts when the long edge's x step is greater. The
    // block is filled even without lower rows: no branch on a coin flip.
    const simd::i4 restartlanes = _mm_xor_si128(spreadgreater(edges.longstep, edges.lowerstep), simd::loadmask(leftlanes));
    simd::store(s.lower.restartlanes, restartlanes);
    edges.lower(s.lower.edges, s.lower.edgesstep, s.edgesstep, o, skip, restartlanes);
    extra.lower(s, o, skip, restartlanes);
    s.lower.begin = &beginlowerhalf<attributes::fields>;
    s.rows = static_cast<int32_t>(upperrows);
    s.lower.rows = static_cast<int32_t>(lowerrows);
    filler(s);
}
// The same sorting the vertices itself.
template <void (*filler)(spanrecord&), class attributes>
inline void setupframe(const trianglerecord& t, spanrecord& s, const attributes& extra) {
    setupframe<filler>(t, s, extra, ordertriangle(t));
}

}  // namespace rastel
