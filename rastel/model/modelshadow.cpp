/*
 * Projects a model's faces along the current context's sun slope onto the x-z plane and fills them
 * into a shadow's byte map. getshadow sizes the footprint from the bounding box corners that lean
 * furthest, reuses or makes the shadow, sets its origin and extent, and then calls rendershadow.
 * rendershadow projects each vertex into two file-level 16-bit arrays, relative to that origin,
 * and fills each face that faces the projection. The arrays are shared by every call, so their
 * contents hold only until the next call.
 */
#include "rastel/model/modelshadow.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/shadow.h"
#include "rastel/model/functionmask.h"
#include "rastel/model/model.h"
#include "rastel/util/simd/simd.h"
#include "rastel/util/exception/exception.h"

namespace rastel {

namespace {

// The sun's projection of a point in 32-bit integers with arithmetic shifts
// (products wrap): (c - ((y x slope) >> 8)) >> shift.
int32_t sunproject(int32_t c, int32_t y, int32_t slope, int32_t shift) {
    // Worked example: y 100 and slope 64 give 6400 >> 8 = 25. With c 200 and shift 2 the result is
    // (200 - 25) >> 2 = 43.
    const int32_t lean = static_cast<int32_t>(static_cast<uint32_t>(y) * static_cast<uint32_t>(slope)) >> 8;
    return static_cast<int32_t>(static_cast<uint32_t>(c) - static_cast<uint32_t>(lean)) >> shift;
}

// The projected vertices, relative to the shadow's origin, as 16-bit values.
int16_t projectedx[renderstatevertices];
int16_t projectedz[renderstatevertices];

}  // namespace

shadow* getshadow(model& m, shadow* reuse) {
    if ((m.functionmask & FM_GETSHADOW) == 0)
        throw new IllegalStateException("Can't getshadow if functionmask does not contain FM_GETSHADOW");
    if (m.facecount == 0) return nullptr;
    const rendercontext& context = requirecurrentcontext();
    if (m.boundsvalid == 0) m.calculatebounds();

    // The corner of the box that leans furthest each way.
    const int32_t a = context.shadowslopex, b = context.shadowslopez, k = context.shadowshift;
    // A positive slope subtracts most at maxy. So the least projected x pairs minx with maxy, and
    // the greatest pairs maxx with miny. A slope of zero or less swaps the pairing. The z pair
    // follows the same rule with its own slope.
    const int32_t lowx = a > 0 ? m.maxy : m.miny, highx = a > 0 ? m.miny : m.maxy;
    const int32_t lowz = b > 0 ? m.maxy : m.miny, highz = b > 0 ? m.miny : m.maxy;
    const int32_t left = sunproject(m.minx, lowx, a, k), right = sunproject(m.maxx, highx, a, k);
    const int32_t top = sunproject(m.minz, lowz, b, k), bottom = sunproject(m.maxz, highz, b, k);
    const int32_t width = static_cast<int32_t>(static_cast<uint32_t>(right) - static_cast<uint32_t>(left));
    const int32_t height = static_cast<int32_t>(static_cast<uint32_t>(bottom) - static_cast<uint32_t>(top));

    // One spare column and row, sized in 64 bits: a sun near the horizon
    // gives footprints no map can hold.
    const int64_t columns = static_cast<int64_t>(width) + 1, rows = static_cast<int64_t>(height) + 1;
    // A difference that wrapped past INT32_MAX reads as negative here and is refused. A footprint
    // of more than INT32_MAX cells is reported as out of memory.
    if (columns < 0 || rows < 0) throw new IllegalArgumentException("Negative shadow size");
    if (columns * rows > INT32_MAX) throw new OutOfMemory("native(SIA)");
    shadow* target = reuse;
    std::unique_ptr<shadow> made;
    // A reused map is cleared only when it fits. Otherwise reuse is left untouched and a new
    // shadow takes its place.
    if (reuse != nullptr && reuse->fits(static_cast<int32_t>(columns), static_cast<int32_t>(rows))) {
        reuse->clear();
    } else {
        made.reset(new shadow(m.manager, static_cast<int32_t>(columns), static_cast<int32_t>(rows)));
        target = made.get();
    }
    target->originx = left;
    target->originz = top;
    target->endx = right;
    target->endz = bottom;
    target->width = width;
    target->height = height;
    rendershadow(m, *target);
    // The new shadow passes to the caller only after rendershadow returns. If anything before this
    // throws, the unique_ptr deletes it.
    made.release();
    return target;
}

void rendershadow(const model& m, shadow& s) {
    const rendercontext& context = requirecurrentcontext();
    const int32_t a = context.shadowslopex, b = context.shadowslopez, k = context.shadowshift;
    const float4* positions = m.positiondata();
    // The count is the lesser of normalcount and the size of the projection arrays.
    const int32_t count = std::min(m.normalcount, renderstatevertices);
    for (int32_t v = 0; v < count; ++v) {
        const int32_t x = simd::truncatetoint(positions[v].x), y = simd::truncatetoint(positions[v].y);
        const int32_t z = simd::truncatetoint(positions[v].z);
        // The unsigned subtraction wraps, and the cast keeps the low 16 bits. For example, a
        // projected x of 43 with originx 40 stores 3.
        projectedx[v] = static_cast<int16_t>(static_cast<uint32_t>(sunproject(x, y, a, k)) - static_cast<uint32_t>(s.originx));
        projectedz[v] = static_cast<int16_t>(static_cast<uint32_t>(sunproject(z, y, b, k)) - static_cast<uint32_t>(s.originz));
    }
    const uint16_t *ca = m.corners(0), *cb = m.corners(1), *cc = m.corners(2);
    const uint8_t* alphas = m.facealphadata();
    const uint8_t* types = m.facetypedata();
    for (int f = 0; f < m.facecount; ++f) {
        // A face with alpha 255 or of the hidden type casts no shadow.
        if (alphas != nullptr && alphas[f] == 255) continue;
        if (types != nullptr && types[f] == facehidden) continue;
        const int32_t xa = projectedx[ca[f]], xb = projectedx[cb[f]], xc = projectedx[cc[f]];
        const int32_t za = projectedz[ca[f]], zb = projectedz[cb[f]], zc = projectedz[cc[f]];
        // 32-bit products of 17-bit differences wrap, as the integer unit's do.
        const uint32_t across = static_cast<uint32_t>(zb - zc) * static_cast<uint32_t>(xa - xb);
        const uint32_t back = static_cast<uint32_t>(zb - za) * static_cast<uint32_t>(xc - xb);
        // The sign of the wrapped cross product selects faces wound one way in the projected
        // plane, and zero-area faces are skipped. Worked example: with a (0, 0), b (1, 0) and c
        // (0, 1) as (x, z), across is (0 - 1) x (0 - 1) = 1 and back is 0 x (-1) = 0. Since 1 > 0,
        // the face is filled. Note that filltriangle takes the z coordinates first.
        if (static_cast<int32_t>(across - back) > 0) s.filltriangle(za, zb, zc, xa, xb, xc);
    }
}

}  // namespace rastel
