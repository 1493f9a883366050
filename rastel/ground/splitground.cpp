/*
 * Cuts a complex ground tile's triangles along one diagonal so that none crosses it, using
 * tile-local a = x - originx, b = z - originz and the signed value d = b - a, or a + b - 128 when
 * alongsum. countsplit walks the source once to size every array. The constructor then allocates,
 * copies the source vertices and walks the triangles again, emitting one, two or three pieces
 * each. Cut points are appended after the source vertices and reused by position between
 * neighbours. The source is kept for the top-down draw and deleted with the split unless released.
 */
#include "rastel/ground/splitground.h"

#include <cstring>

#include "rastel/util/simd/float4.h"
#include "rastel/ground/ground.h"
#include "rastel/util/simd/simd.h"
#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

namespace {

// Texture ids and scale records per triangle of each kind.
constexpr int32_t idsperkind[tilekinds] = {3, 3, 1, 1, 0, 0};
// Kinds 0 and 2 carry three and one scale records; kinds 1 and 3 have ids but no scales.
constexpr int32_t scalesperkind[tilekinds] = {3, 0, 1, 0, 0, 0};

// Calls f with every triangle of kinds 0 to 4 of the source, in kind order.
template <class F>
void foreachsourcetriangle(const complexground& source, float originx, float originz, bool alongsum, F f) {
    const float4* position = source.vertices.as<float4>();
    const uint8_t* triple = source.triangles.as<uint8_t>();
    const uint32_t* colour = source.cornercolours.as<uint32_t>();
    const tilemapping* mapping = source.mappings.as<tilemapping>();
    const int16_t* id = source.textureids.as<int16_t>();
    const texturescale* scale = source.texturescales.as<texturescale>();
    // t counts triangles across all kinds and indexes colours and mappings, while id and scale
    // advance by their kind's own count.
    for (int32_t kind = 0, t = 0; kind < kindmaponly; ++kind) {
        for (int32_t i = 0; i < source.kindcounts[kind]; ++i, ++t, triple += 3) {
            splitground::sourcetriangle s;
            s.kind = kind;
            for (int32_t k = 0; k < 3; ++k) {
                const float4& p = position[triple[k]];
                s.a[k] = p.x - originx;
                s.b[k] = p.z - originz;
                // Example with alongsum: a = 100, b = 28 gives d = 0, on the line; otherwise d = 0
                // wherever a = b.
                s.d[k] = alongsum ? (s.a[k] + s.b[k]) - 128.0f : s.b[k] - s.a[k];
                splitground::corner& c = s.corners[k];
                c.index = triple[k];
                c.colour = colour != nullptr ? colour[3 * t + k] : 0;
                // Corner k reads mapping entry 2 - k, and emit writes the entries back the same
                // reversed way.
                c.u = kind <= kindsingle ? mapping[t].u[2 - k] : 0.0f;
                c.v = kind <= kindsingle ? mapping[t].v[2 - k] : 0.0f;
            }
            s.ids = idsperkind[kind] > 0 ? id : nullptr;
            s.scales = scalesperkind[kind] > 0 ? scale : nullptr;
            id += idsperkind[kind];
            scale += scalesperkind[kind];
            f(s);
        }
    }
}

// a + t * (b - a), the step of every interpolated value.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Blends the three low channels and leaves the top byte 0. Example: channel 0x10 to 0x30 at t =
// 0.5 gives 16 + trunc(32 x 0.5) = 0x20.
uint32_t lerpcolour(uint32_t p, uint32_t q, float t) {
    uint32_t result = 0;
    for (int32_t shift = 0; shift <= 16; shift += 8) {
        const int32_t cp = (p >> shift) & 0xFF, cq = (q >> shift) & 0xFF;
        const int32_t c = cp + simd::truncatetoint(static_cast<float>(cq - cp) * t);
        result |= static_cast<uint32_t>(c & 0xFF) << shift;
    }
    return result;
}

}  // namespace

splitground::cut splitground::cutof(const sourcetriangle& s) {
    const float* d = s.d;
    // Every corner on one side, or on the line, keeps the triangle whole.
    if ((d[0] >= 0 && d[1] >= 0 && d[2] >= 0) || (d[0] <= 0 && d[1] <= 0 && d[2] <= 0)) return {1, 0};
    for (int32_t e = 0; e < 3; ++e)
        if (d[e] == 0) return {2, e};
    // Picks e so that corner e + 2 is the one alone: edge 0-1 not crossing means corner 2 is alone
    // (e = 0); corner 1 alone gives e = 2, corner 0 alone e = 1.
    if (!edgecrosses(s, 0, 1)) return {3, 0};
    return {3, edgecrosses(s, 1, 2) ? 2 : 1};
}

bool splitground::edgecrosses(const sourcetriangle& s, int32_t p, int32_t q) { return (s.d[p] <= 0) != (s.d[q] <= 0); }

splitcounts splitground::countsplit(const complexground& source, float originx, float originz, bool alongsum) {
    // The bound starts at the source's vertex count and grows by one per two-way cut and two per
    // three-way cut; reuse in addvertex can leave it unfilled.
    splitcounts counts{{}, static_cast<int32_t>(source.vertices.count<16>())};
    foreachsourcetriangle(source, originx, originz, alongsum, [&](const sourcetriangle& s) {
        const int32_t ways = cutof(s).ways;
        counts.kindcounts[s.kind] = static_cast<uint8_t>(counts.kindcounts[s.kind] + ways);
        counts.vertexbound += ways - 1;
    });
    return counts;
}

splitground::splitground(complexground* source_, ground& owner, float originx, float originz, bool alongsum_)
    : complexground(source_->tileflags), source(nullptr), alongsum(alongsum_) {
    const complexground& from = *source_;
    const splitcounts counts = countsplit(from, originx, originz, alongsum);
    // Vertex indices are stored in bytes, hence the limit.
    if (counts.vertexbound > vertexlimit) throw new IllegalArgumentException("A split tile needs more than 256 vertices");
    const uint8_t* c = counts.kindcounts;
    const int32_t all = c[0] + c[1] + c[2] + c[3] + c[4];
    // Counts only grow, so equal sums mean no triangle of kind 0 or 2 was cut; the source's scales
    // are then reused and work.scales is null, so emit writes none.
    const bool sharescales = c[0] + c[2] == from.kindcounts[0] + from.kindcounts[2];
    const bool hasblends = !from.blendoffsets.isnull();
    memorymanager* memory = owner.memory;

    triangles = memory->allocatearray<3, 1>(all);
    vertices = memory->allocatearray<16, 16>(counts.vertexbound);
    // Three ids per triangle of kinds 0 and 1, one for kinds 2 and 3.
    textureids = memory->allocatearray<2, 2>(3 * (c[0] + c[1]) + c[2] + c[3]);
    mappings = memory->allocatearray<sizeof(tilemapping), 4>(c[0] + c[1] + c[2] + c[3]);
    cornercolours = memory->allocatearray<4, 4>(3 * all);
    if (hasblends) blendoffsets = memory->allocatearray<2, 2>(counts.vertexbound);
    if (sharescales) texturescales = from.texturescales;
    else texturescales = memory->allocatearray<sizeof(texturescale), 4>(3 * c[0] + c[2]);

    // Every block is placed: pointers into them hold from here on.
    const int32_t sourcevertices = static_cast<int32_t>(from.vertices.count<16>());
    // The source vertices come first so that the copied triangles' indices stay valid.
    std::memcpy(vertices.data, from.vertices.data, static_cast<size_t>(sourcevertices) * 16);
    if (hasblends) std::memcpy(blendoffsets.data, from.blendoffsets.data, static_cast<size_t>(sourcevertices) * 2);
    cutwork work{owner,
                 originx,
                 originz,
                 triangles.as<uint8_t>(),
                 cornercolours.as<uint32_t>(),
                 mappings.as<tilemapping>(),
                 textureids.as<int16_t>(),
                 sharescales ? nullptr : texturescales.as<texturescale>(),
                 vertices.as<float4>(),
                 blendoffsets.as<uint16_t>(),
                 sourcevertices};
    foreachsourcetriangle(from, originx, originz, alongsum, [&](const sourcetriangle& s) {
        const cut how = cutof(s);
        if (how.ways == 1) copytriangle(work, s);
        else if (how.ways == 2) splitintwo(work, s, how.e);
        else splitinthree(work, s, how.e);
    });
    // Trims to the vertices actually used, which reuse may make fewer than the bound.
    vertices.shrink(work.vertexcount * 16);
    if (hasblends) blendoffsets.shrink(work.vertexcount * 2);

    std::memcpy(kindcounts, c, sizeof kindcounts);
    // Map-only triangles are never walked, so the split holds none.
    kindcounts[kindmaponly] = 0;
    tilecolour = from.tilecolour;
    // Taken only once everything above has succeeded; a throw before this leaves source null here.
    source = source_;
}

// Deletes the source unless releasesource has taken it.
splitground::~splitground() { delete source; }

complexground* splitground::releasesource() {
    complexground* given = source;
    source = nullptr;
    return given;
}

void splitground::drawtopdown(renderstate* state, ground& owner, int32_t x, int32_t z, float screenx, float screeny,
                              float size) {
    // Draws the unsplit source; after releasesource nothing is drawn.
    if (source != nullptr) source->drawtopdown(state, owner, x, z, screenx, screeny, size);
}

void splitground::copytriangle(cutwork& work, const sourcetriangle& s) const {
    emit(work, s, 0, s.corners[0], s.corners[1], s.corners[2]);
}

// Corner e lies on the line: one new vertex on the opposite edge.
void splitground::splitintwo(cutwork& work, const sourcetriangle& s, int32_t e) const {
    const int32_t e1 = (e + 1) % 3, e2 = (e + 2) % 3;
    // One cut point n on the edge opposite corner e, then the pieces (e, e1, n) and (n, e2, e).
    const corner n = splitedge(work, s, e1, e2);
    emit(work, s, e, s.corners[e], s.corners[e1], n);
    emit(work, s, e1, n, s.corners[e2], s.corners[e]);
}

// Corner e + 2 is alone on its side: new vertices on both of its edges.
void splitground::splitinthree(cutwork& work, const sourcetriangle& s, int32_t e) const {
    const int32_t e1 = (e + 1) % 3, e2 = (e + 2) % 3;
    // n1 cuts edge e1-e2 and n2 edge e2-e; the middle piece (n1, e2, n2) holds the lone corner.
    const corner n1 = splitedge(work, s, e1, e2);
    const corner n2 = splitedge(work, s, e2, e);
    emit(work, s, e, s.corners[e], s.corners[e1], n1);
    emit(work, s, e1, n1, s.corners[e2], n2);
    emit(work, s, e2, n2, s.corners[e], n1);
}

splitground::corner splitground::splitedge(cutwork& work, const sourcetriangle& s, int32_t p, int32_t q) const {
    const float pa = s.a[p], pb = s.b[p];
    const float da = s.a[q] - pa, db = s.b[q] - pb;
    // t is where d reaches 0 along p to q: from (pb + t db) - (pa + t da) = 0 comes t = (pa - pb)
    // / (db - da). Example: p = (0, 10), q = (10, 0) gives t = -10 / -20 = 0.5, the point (5, 5).
    const float t = alongsum ? ((128.0f - pa) - pb) / (db + da) : (pa - pb) / (db - da);
    const float x = work.originx + (pa + t * da), z = work.originz + (pb + t * db);
    // On the ground surface: the source corners' height offsets do not carry over.
    const float y = static_cast<float>(work.owner.averageheight(simd::truncatetoint(x), simd::truncatetoint(z)));
    const corner& cp = s.corners[p];
    const corner& cq = s.corners[q];
    uint16_t blend = 0;
    if (work.blends != nullptr) {
        const int32_t bp = work.blends[cp.index], bq = work.blends[cq.index];
        // The blend offset is interpolated like a colour channel, truncated toward zero.
        blend = static_cast<uint16_t>(bp + simd::truncatetoint(static_cast<float>(bq - bp) * t));
    }
    return {addvertex(work, x, y, z, blend), lerpcolour(cp.colour, cq.colour, t), lerp(cp.u, cq.u, t),
            lerp(cp.v, cq.v, t)};
}

uint8_t splitground::addvertex(cutwork& work, float x, float y, float z, uint16_t blend) {
    // Exact x, z match lets the two triangles sharing a cut edge share its new vertex; vertices 0
    // to 3 are never matched.
    for (int32_t i = 4; i < work.vertexcount; ++i)
        if (work.vertices[i].x == x && work.vertices[i].z == z) return static_cast<uint8_t>(i);
    const int32_t i = work.vertexcount++;
    work.vertices[i] = float4(x, y, z, 1.0f);
    if (work.blends != nullptr) work.blends[i] = blend;
    return static_cast<uint8_t>(i);
}

void splitground::emit(cutwork& work, const sourcetriangle& s, int32_t r, const corner& c0, const corner& c1,
                       const corner& c2) {
    const corner* c[3] = {&c0, &c1, &c2};
    for (int32_t i = 0; i < 3; ++i) {
        *work.triples++ = c[i]->index;
        *work.colours++ = c[i]->colour;
    }
    // Only kinds up to kindsingle carry a mapping.
    if (s.kind <= kindsingle) {
        tilemapping& m = *work.mappings++;
        for (int32_t i = 0; i < 3; ++i) {
            m.u[2 - i] = c[i]->u;
            m.v[2 - i] = c[i]->v;
        }
    }
    // Three-texture kinds rotate their ids and scales with the corners; the
    // one-texture kinds repeat theirs.
    const int32_t ids = idsperkind[s.kind], scales = scalesperkind[s.kind];
    // Piece position i takes source entry (r + i) mod count. For the three-texture kinds, the
    // first corner of a piece started at r takes corner r's id. For one-texture kinds the count is
    // 1, so the single id repeats.
    for (int32_t i = 0; i < ids; ++i) *work.ids++ = s.ids[(r + i) % ids];
    if (work.scales != nullptr)
        for (int32_t i = 0; i < scales; ++i) *work.scales++ = s.scales[(r + i) % scales];
}

}  // namespace rastel
