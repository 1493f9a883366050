/*
 * Makes coinciding vertices of two models share their normals. sharelight checks both models'
 * masks and recomputes their bounds and normals. It then tests each of a's vertices, shifted into
 * b's coordinates, against b's box and against every vertex of b. For each pair within 0.01 per
 * axis, it creates both models' shared-normal arrays on first use. It seeds each vertex's shared
 * normal with its own normal once, then adds the partner's normal, so a vertex with several
 * partners collects all of theirs.
 */
#include "rastel/model/sharedlighting.h"

#include <cmath>

#include "rastel/util/simd/float4.h"
#include "rastel/model/functionmask.h"
#include "rastel/model/model.h"
#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

namespace {

void requiresharelight(const model& m) {
    if ((m.functionmask & FM_SHARELIGHT) == 0)
        throw new IllegalStateException("Can't sharelight if functionmask does not contain FM_SHARELIGHT");
}

void allocatesharednormals(model& m) {
    // Allocated at most once per model, so later pairs keep adding to the sums already there.
    if (!m.sharednormals.isnull()) return;
    m.sharednormals = m.manager->allocatearray<16, 16>(m.normalcount);
    float4* shared = m.sharednormaldata();
    // Zeroing makes w equal to 0 the mark of an entry that no pair has seeded yet.
    for (int32_t i = 0; i < m.normalcount; ++i) zerofloat4(shared[i]);
}

// Per axis, strictly closer than 0.01 (single precision).
bool coincide(const float4& p, const float4& q) {
    constexpr float tolerance = 0.01f;
    return std::fabs(p.x - q.x) < tolerance && std::fabs(p.z - q.z) < tolerance && std::fabs(p.y - q.y) < tolerance;
}

void add(float4& sum, const float4& normal) { sum.store(_mm_add_ps(sum.load(), normal.load())); }

}  // namespace

void sharelight(model& a, model& b, int32_t dx, int32_t dy, int32_t dz) {
    requiresharelight(a);
    requiresharelight(b);
    a.calculatebounds();
    a.calculatenormals();
    b.calculatebounds();
    b.calculatenormals();

    // Subtracting b's origin puts a's vertex in b's coordinates: with (dx, dy, dz) = (10, 0, 0), a
    // vertex at x 15 is tested at x 5.
    const float4 offset(static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dz), 0.0f);
    for (int32_t i = 0; i < a.normalcount; ++i) {
        if (a.normaldata()[i].w == 0.0f) continue;
        const float4 p(_mm_sub_ps(a.positiondata()[i].load(), offset.load()));
        // b's box, both ends included.
        if (!(b.miny <= p.y && p.y <= b.maxy && b.minx <= p.x && p.x <= b.maxx && b.minz <= p.z && p.z <= b.maxz))
            continue;
        for (int32_t j = 0; j < b.normalcount; ++j) {
            if (!coincide(p, b.positiondata()[j]) || b.normaldata()[j].w == 0.0f) continue;
            // The allocations may move every block of a shared arena: every
            // address below is taken from its handle afterwards.
            allocatesharednormals(a);
            allocatesharednormals(b);
            float4& sharedi = a.sharednormaldata()[i];
            float4& sharedj = b.sharednormaldata()[j];
            const float4 normali = a.normaldata()[i], normalj = b.normaldata()[j];
            // The first pair copies the vertex's own normal, w included, so the sum starts from
            // that normal and not from zero.
            if (sharedi.w == 0.0f) sharedi = normali;
            if (sharedj.w == 0.0f) sharedj = normalj;
            // All four lanes are added, so w also accumulates.
            add(sharedi, normalj);
            add(sharedj, normali);
        }
    }
}

}  // namespace rastel
