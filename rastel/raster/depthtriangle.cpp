#include "rastel/raster/depthtriangle.h"

#include "rastel/raster/depthlanes.h"
#include "rastel/raster/setupframe.h"
#include "rastel/raster/spanframe.h"

namespace rastel {

namespace {

// Groups are found from the depth buffer's address: no colour buffer here.
struct depthspan {
    targetrows target;

    explicit depthspan(const spanrecord&) {}
    RASTER_ALWAYS_INLINE void drawrow(int32_t row, const rowextent& r, simd::f4 edges) {
        const int lane = lanein(target.depthrow(row) + r.xs);
        depthlanes<depthmode::depthwrite> d(target, row, r, edges, lane);
        walkgroups(lane, r.count, [&](simd::i4 mask) RASTER_ALWAYS_INLINE {
            d.write(d.test(mask));
            d.next();
        });
    }
    void nextrow() {}
    void save(spanrecord&) const {}
};

}  // namespace

void filldepthspan(spanrecord& s) { spanframe<depthspan>(s); }

void drawdepthtriangle(const trianglerecord& t) {
    spanrecord s;
    setupframe<filldepthspan>(t, s, noattributes{});
}

bool survivescull(const float* a, const float* b, const float* c) {
    // {x, y, z x 32767, w x 32767} truncated and packed to saturated int16.
    const simd::f4 scale = _mm_set_ps(32767.0f, 32767.0f, 1.0f, 1.0f);
    auto pack = [&](const float* v) {
        simd::i4 whole = _mm_cvttps_epi32(_mm_mul_ps(_mm_loadu_ps(v), scale));
        return _mm_packs_epi32(whole, whole);
    };
    simd::i4 va = pack(a), vb = pack(b), vc = pack(c);
    const simd::i4 box = simd::load(cullbox);  // right, bottom, far, near
    const simd::i4 zero = _mm_setzero_si128();
    simd::i4 beyond = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi16(va, box), _mm_cmpgt_epi16(vb, box)),
                                    _mm_cmpgt_epi16(vc, box));
    simd::i4 before = _mm_and_si128(_mm_and_si128(_mm_cmplt_epi16(va, zero), _mm_cmplt_epi16(vb, zero)),
                                    _mm_cmplt_epi16(vc, zero));
    int beyondbits = _mm_movemask_epi8(beyond);
    int beforebits = _mm_movemask_epi8(before);
    // All beyond right, bottom or far (words 0-2); all left of column 0,
    // above row 0, in front of depth 0 or with w < 0 (words 0-3).
    if ((beyondbits & 0x3F) != 0 || (beforebits & 0xFF) != 0) return false;
    // Every vertex must lie behind the near depth (word 3 of the compare).
    if ((beyondbits & 0xC0) != 0xC0) return false;
    // Counter-clockwise on the screen (y down); zero area and NaN fail.
    return (c[1] - b[1]) * (a[0] - b[0]) > (c[0] - b[0]) * (a[1] - b[1]);
}

}  // namespace rastel
