// The pixel walk every span filler shares: per row, the span ends rounded to
// nearest (right end exclusive), the reciprocal estimate of the unclipped
// width, clipping to the viewport's columns, then aligned groups of four
// pixels (a lead group up to the first 16-byte boundary, full groups, a tail
// group) with their lane masks. A family supplies what one row draws.
#pragma once
#include <algorithm>
#include <cstdint>

#include "rastel/raster/records.h"
#include "rastel/raster/rendertarget.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

// One row after clipping: pixels xs to xs + count - 1.
struct rowextent {
    int32_t xs;
    int32_t count;
    float cut;   // columns cut off at the left, from the unclipped start
    float rw;    // reciprocal estimate of the unclipped width
};

// The viewport's columns, read once per filler call: the colour and depth
// stores of a row may alias the global, so a read per row would be repeated.
struct columns {
    int64_t left = viewport.x;
    int64_t right = left + viewport.width;
};

// False when the row draws nothing. The count is 64-bit before it is
// checked: an edge at NaN or 1e30 rounds to 0x80000000, and a 32-bit
// difference with the viewport's edge could wrap into a huge positive count.
inline RASTER_ALWAYS_INLINE bool rowspan(simd::f4 edges, const columns& v, rowextent& r) {
    int32_t xs = simd::roundtoint(simd::lane0(edges));
    int32_t xe = simd::roundtoint(simd::lane<2>(edges));
    int32_t width = static_cast<int32_t>(static_cast<uint32_t>(xe) - static_cast<uint32_t>(xs));
    r.rw = simd::reciprocal12(static_cast<float>(width));
    int64_t end = std::min<int64_t>(xe, v.right);
    int64_t start = xs;
    r.cut = 0.0f;
    if (start < v.left) {
        r.cut = static_cast<float>(static_cast<int32_t>(v.left)) - static_cast<float>(xs);
        start = v.left;
    }
    int64_t count = end - start;
    if (count <= 0) return false;
    r.xs = static_cast<int32_t>(start);
    r.count = static_cast<int32_t>(count);
    return true;
}

// Lane of a pixel within its aligned 16-byte group.
inline int lanein(const void* pixel) { return static_cast<int>((reinterpret_cast<uintptr_t>(pixel) & 15) >> 2); }

template <class T>
inline T* groupof(T* pixel) {
    return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(pixel) & ~static_cast<uintptr_t>(15));
}

// Lanes of the first group for a value that starts at `first` on the span's
// first pixel (lane `lane`) and grows by d per pixel: (first - lane d) + i d.
inline simd::f4 firstlanes(float first, float d, int lane) {
    float base = lane != 0 ? first - static_cast<float>(lane) * d : first;
    return _mm_add_ps(simd::splat(base), _mm_mul_ps(_mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f), simd::splat(d)));
}
// The same for a pair of floats per lane ({u, v, u, v}): lanes 0-1 and 2-3.
inline void firstpairs(simd::f4 first, simd::f4 d, int lane, simd::f4& lanes01, simd::f4& lanes23) {
    simd::f4 base = lane != 0 ? _mm_sub_ps(first, _mm_mul_ps(simd::splat(static_cast<float>(lane)), d)) : first;
    lanes01 = _mm_add_ps(base, _mm_mul_ps(_mm_set_ps(1.0f, 1.0f, 0.0f, 0.0f), d));
    lanes23 = _mm_add_ps(base, _mm_mul_ps(_mm_set_ps(3.0f, 3.0f, 2.0f, 2.0f), d));
}

// An 8.8 colour along one row, from the left (words 0-3) and right (words
// 4-7) colours of the record: the first pixel's colour and the per-pixel
// step, then the two registers of the first group (lanes 0-1 and 2-3). The
// float form serves any four values interpolated as 16-bit words (the
// ground's texture weights): first value truncated and limited to 0..65535,
// steps truncated and saturated, lanes advanced with wrap-around.
struct rowcolour {
    simd::i4 lanes01, lanes23, step4;

    RASTER_ALWAYS_INLINE rowcolour(simd::i4 colours, const rowextent& r, int lane)
        : rowcolour(simd::wordstofloats(colours), simd::wordstofloats(_mm_srli_si128(colours, 8)), r, lane) {}

    RASTER_ALWAYS_INLINE rowcolour(simd::f4 left, simd::f4 right, const rowextent& r, int lane) {
        simd::f4 difference = _mm_mul_ps(_mm_sub_ps(right, left), simd::splat(r.rw));
        simd::i4 first = simd::floatstowords(_mm_add_ps(left, _mm_mul_ps(simd::splat(r.cut), difference)));
        simd::i4 step = simd::floatstosteps(difference);
        simd::i4 base = _mm_sub_epi16(first, _mm_mullo_epi16(step, simd::splatwords(static_cast<int16_t>(lane))));
        base = _mm_unpacklo_epi64(base, base);
        step = _mm_unpacklo_epi64(step, step);
        lanes01 = _mm_add_epi16(base, _mm_mullo_epi16(step, _mm_set_epi16(1, 1, 1, 1, 0, 0, 0, 0)));
        lanes23 = _mm_add_epi16(base, _mm_mullo_epi16(step, _mm_set_epi16(3, 3, 3, 3, 2, 2, 2, 2)));
        step4 = _mm_slli_epi16(step, 2);
    }
    RASTER_ALWAYS_INLINE void next() {
        lanes01 = _mm_add_epi16(lanes01, step4);
        lanes23 = _mm_add_epi16(lanes23, step4);
    }
};

// The texture coordinate along one row from the record's {u/z, v/z} of the
// left and right edges: {u/z, v/z} pairs of lanes 0-1 and 2-3, and their
// products with the depth lanes, each pixel's (u, v).
struct rowquotients {
    simd::f4 uv01, uv23, uv4;

    RASTER_ALWAYS_INLINE rowquotients(simd::f4 quotients, const rowextent& r, int lane) {
        simd::f4 left = _mm_movelh_ps(quotients, quotients), right = _mm_movehl_ps(quotients, quotients);
        simd::f4 duv = _mm_mul_ps(_mm_sub_ps(right, left), simd::splat(r.rw));
        firstpairs(_mm_add_ps(left, _mm_mul_ps(simd::splat(r.cut), duv)), duv, lane, uv01, uv23);
        uv4 = _mm_mul_ps(simd::splat(4.0f), duv);
    }
    RASTER_ALWAYS_INLINE void atdepth(simd::f4 z, simd::f4& p01, simd::f4& p23) const {
        p01 = _mm_mul_ps(_mm_shuffle_ps(z, z, _MM_SHUFFLE(1, 1, 0, 0)), uv01);
        p23 = _mm_mul_ps(_mm_shuffle_ps(z, z, _MM_SHUFFLE(3, 3, 2, 2)), uv23);
    }
    RASTER_ALWAYS_INLINE void next() {
        uv01 = _mm_add_ps(uv01, uv4);
        uv23 = _mm_add_ps(uv23, uv4);
    }
};

// Visits the groups of a span whose first pixel is in lane `lane`: group(mask)
// draws the current group under the mask and moves on by four pixels.
template <class Group>
inline RASTER_ALWAYS_INLINE void walkgroups(int lane, int32_t count, Group&& group) {
    int lead = (4 - lane) & 3;
    if (lead > 0) {
        simd::i4 mask = simd::loadmask(leadmasks[lane]);
        if (count < lead) mask = _mm_and_si128(mask, simd::loadmask(endmasks[lead - count]));
        group(mask);
        count -= std::min(lead, count);
    }
    const simd::i4 all = _mm_set1_epi32(-1);
    for (int32_t n = count >> 2; n > 0; --n) group(all);
    if ((count & 3) != 0) group(simd::loadmask(tailmasks[count & 3]));
}

// The row loop: for each of s.rows rows, the family draws the row's span
// (when it has pixels), then every interpolated field takes its step; then,
// when the record has a lower half, the same for its rows. The steps are
// read once per half; the record is left describing the row below.
//   family(const spanrecord&)                 reads the target, its fields, steps
//   drawrow(int32_t row, rowextent, edges)    draws one row
//   nextrow()                                 advances its own fields
//   save(spanrecord&)                         writes them back
template <class family>
inline void spanframe(spanrecord& s) {
    const columns v;
    int32_t row = s.row;
    int32_t rows = s.rows;
    for (bool upper = true;; upper = false) {
        family f(s);
        simd::f4 edges = simd::load(s.edges);
        const simd::f4 edgesstep = simd::load(s.edgesstep);
        // Each row's span ends and reciprocal are worked out while the row
        // above is drawn, so their conversions overlap its groups (one extra,
        // unused, after the last row).
        rowextent r{};
        bool draws = rowspan(edges, v, r);
        for (int32_t n = rows; n > 0; --n, ++row) {
            const simd::f4 here = edges;
            edges = _mm_add_ps(edges, edgesstep);
            rowextent below{};
            const bool belowdraws = rowspan(edges, v, below);
            if (draws) f.drawrow(row, r, here);
            f.nextrow();
            r = below;
            draws = belowdraws;
        }
        simd::store(s.edges, edges);
        f.save(s);
        if (!upper || s.lower.rows <= 0) break;
        s.lower.begin(s);
        rows = s.lower.rows;
    }
    s.row = row;
}

// Depth along a row: dz from the unclipped width, z0 at the first pixel.
struct rowdepth {
    float z0, dz;
    rowdepth(simd::f4 edges, const rowextent& r) {
        float zl = simd::lane<1>(edges), zr = simd::lane<3>(edges);
        dz = (zr - zl) * r.rw;
        z0 = zl + r.cut * dz;
    }
};

// The render target as a span filler sees it, read at every call.
struct targetrows {
    uint32_t* colour = currentcolourbuffer;
    float* depth = currentdepthbuffer;
    int64_t stride = currentstride;

    uint32_t* colourrow(int32_t row) const { return colour + row * stride; }
    float* depthrow(int32_t row) const { return depth + row * stride; }
};

}  // namespace rastel
