// Depth in the span fillers: the four lanes of the current group along a
// row, tested against the stored group (new <= stored) and written under the
// group's mask, then stepped by four pixels. The lanes are kept in every
// mode (the textured fillers take their texel coordinates from them); the
// depth buffer is touched only where the mode tests or writes.
#pragma once
#include "rastel/raster/modes.h"
#include "rastel/raster/spanframe.h"

namespace rastel {

template <depthmode depth>
struct depthlanes {
    static constexpr bool tests = depth != depthmode::colouronly;

    float* group = nullptr;   // aligned group of the depth buffer (when tested)
    simd::f4 z, z4;
    simd::f4 stored;          // the group's depths as the last test read them

    // lane: the lane of the span's first pixel in its group.
    RASTER_ALWAYS_INLINE depthlanes(const targetrows& target, int32_t row, const rowextent& r, simd::f4 edges,
                                    int lane) {
        if constexpr (tests) {
            group = groupof(target.depthrow(row) + r.xs);
            _mm_prefetch(reinterpret_cast<const char*>(group), _MM_HINT_T1);
        }
        rowdepth d(edges, r);
        z = firstlanes(d.z0, d.dz, lane);
        z4 = simd::splat(4.0f * d.dz);
    }
    // The mask narrowed to the lanes that pass the depth test.
    RASTER_ALWAYS_INLINE simd::i4 test(simd::i4 mask) {
        if constexpr (tests) {
            stored = simd::loaddepths(group);
            return _mm_and_si128(mask, simd::depthpasses(z, stored));
        } else {
            return mask;
        }
    }
    RASTER_ALWAYS_INLINE void write(simd::i4 mask) const {
        if constexpr (depth == depthmode::depthwrite) simd::storemasked(group, mask, z);
    }
    // The same without a branch: the whole group is stored, the depths the
    // test read kept in the lanes that fail (nothing else writes them between).
    RASTER_ALWAYS_INLINE void writemerged(simd::i4 mask) const {
        if constexpr (depth == depthmode::depthwrite) _mm_store_ps(group, simd::merge(mask, z, stored));
    }
    // Every lane of the group drew.
    RASTER_ALWAYS_INLINE void writeall() const {
        if constexpr (depth == depthmode::depthwrite) _mm_store_ps(group, z);
    }
    RASTER_ALWAYS_INLINE void next() {
        if constexpr (tests) group += 4;
        z = _mm_add_ps(z, z4);
    }
};

}  // namespace rastel

namespace rastel {

// Where a coloured span's row starts: the aligned group of its first pixel
// in the colour buffer, that pixel's lane, and the depth lanes beside it;
// both buffers' first groups are prefetched.
template <depthmode depth>
struct rowgroups {
    uint32_t* colour;
    int lane;
    depthlanes<depth> depths;

    RASTER_ALWAYS_INLINE rowgroups(const targetrows& target, int32_t row, const rowextent& r, simd::f4 edges)
        : colour(groupof(target.colourrow(row) + r.xs)), lane(lanein(target.colourrow(row) + r.xs)),
          depths(target, row, r, edges, lane) {
        _mm_prefetch(reinterpret_cast<const char*>(colour), _MM_HINT_T2);
    }
};

}  // namespace rastel
