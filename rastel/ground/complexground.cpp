/*
 * Holds one ground tile built from free-form triangles and draws it three ways. The constructor
 * takes over the scratch buffers, copies the caller's byte triples and texture mappings, and
 * records per-kind triangle counts that later methods use to size and walk the arrays.
 * classifytriangles stores a light class per shaded triangle in lightclasses. rendershadow and
 * drawtopdown each walk the triples in order, one from fixed-size vertex tables and the other from
 * a running texture position.
 */
#include "rastel/ground/complexground.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "rastel/util/simd/float4.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/raster/rendertarget.h"
#include "rastel/canvas/shadow.h"
#include "rastel/ground/ground.h"
#include "rastel/ground/tilescratch.h"
#include "rastel/util/memorymanager/memorymanager.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

namespace {

// Vertex indices are bytes: no tile addresses more than this many vertices.
constexpr int32_t tilevertexlimit = 256;

}  // namespace

complexground::complexground(uint32_t flags) : genericground(flags) {}

complexground::complexground(memorymanager* memory, tilescratch& scratch, const uint8_t* triples,
                             const tilemapping* mappings_, const uint8_t (&counts)[tilekinds], uint32_t flags,
                             uint32_t colour)
    : genericground(flags) {
    vertices = std::move(scratch.vertices);
    blendoffsets = std::move(scratch.heightblend);
    cornercolours = std::move(scratch.colours);
    mapcolours = std::move(scratch.litcolours);
    textureids = std::move(scratch.textures);
    texturescales = std::move(scratch.records);
    std::memcpy(kindcounts, counts, sizeof kindcounts);
    // Both counts are taken after kindcounts is filled; n triples of 3 bytes each and m mappings
    // are then copied.
    const int32_t n = alltriangles(), m = texturedtriangles();
    triangles = memory->allocatearray<3, 1>(n);
    mappings = memory->allocatearray<sizeof(tilemapping), 4>(m);
    // With no triangles nothing is copied, so the data of an empty array never reaches memcpy.
    if (n > 0) std::memcpy(triangles.data, triples, static_cast<size_t>(n) * 3);
    if (m > 0) std::memcpy(mappings.data, mappings_, static_cast<size_t>(m) * sizeof(tilemapping));
    tilecolour = colour;
}

complexground::~complexground() = default;  // lightclasses, mappings, triangles, then the base

void complexground::classifytriangles(memorymanager* memory, ground& owner, int32_t x, int32_t z, bool alongsum) {
    const int32_t n = shadedtriangles();
    allocatedmemory classes = memory->allocatearray<1, 1>(n);
    // Vertex positions are made local to the tile's corner, at tilesize times the tile
    // coordinates.
    const float x0 = static_cast<float>(owner.tilesize * x), z0 = static_cast<float>(owner.tilesize * z);
    const float4* position = vertices.as<float4>();
    const uint8_t* triple = triangles.as<uint8_t>();
    uint8_t* out = classes.as<uint8_t>();
    for (int32_t i = 0; i < n; ++i, triple += 3) {
        float lx[3], lz[3];
        for (int k = 0; k < 3; ++k) {
            lx[k] = position[triple[k]].x - x0;
            lz[k] = position[triple[k]].z - z0;
        }
        auto all = [&](auto test) { return test(0) && test(1) && test(2); };
        uint8_t c = lightcrosses;
        if (!alongsum) {
            // A triangle with every vertex on the line lx = lz passes both tests and takes the
            // first class.
            if (all([&](int k) { return lz[k] >= lx[k]; })) c = lightabovediagonal;
            else if (all([&](int k) { return lx[k] >= lz[k]; })) c = lightbelowdiagonal;
        } else {
            // The small margins let vertices on the line lx + lz = 128 count for either side.
            // Local vertices (0,0), (64,64) and (128,0) sum to 0, 128 and 128, so the triangle is
            // lightnearcorner.
            if (all([&](int k) { return lx[k] + lz[k] <= 128.001f; })) c = lightnearcorner;
            else if (all([&](int k) { return lx[k] + lz[k] >= 127.99f; })) c = lightfarcorner;
        }
        out[i] = c;
    }
    // lightclasses is replaced only once every shaded triangle has been classed.
    lightclasses = std::move(classes);
}

// Corners on tile-local shadow texels; triangles of positive winding filled.
void complexground::rendershadow(ground& owner, int32_t x, int32_t z, shadow* target) {
    const int32_t shift = requirecurrentcontext().shadowshift;
    const int32_t count = std::min<int32_t>(vertices.count<16>(), tilevertexlimit);
    int16_t sx[tilevertexlimit], sz[tilevertexlimit];
    const float4* position = vertices.as<float4>();
    for (int32_t i = 0; i < count; ++i) {
        sx[i] = static_cast<int16_t>(shiftright(simd::truncatetoint(position[i].x) - owner.tilesize * x, shift));
        sz[i] = static_cast<int16_t>(shiftright(simd::truncatetoint(position[i].z) - owner.tilesize * z, shift));
    }
    const uint8_t* triple = triangles.as<uint8_t>();
    for (int32_t t = 0, n = shadedtriangles(); t < n; ++t, triple += 3) {
        const int32_t a = triple[0], b = triple[1], c = triple[2];
        if (a >= count || b >= count || c >= count) continue;
        // Only triangles with a positive cross product are filled; degenerate and opposite-wound
        // triangles are skipped.
        if ((sz[b] - sz[c]) * (sx[a] - sx[b]) - (sx[c] - sx[b]) * (sz[b] - sz[a]) > 0)
            target->filltriangle(sz[a], sz[b], sz[c], sx[a], sx[b], sx[c]);
    }
}

// Kinds 0 to 3 show their first texture's flat colour (texture position T,
// the running texture-id count); kinds 4 and 5 their own colours.
void complexground::drawtopdown(renderstate* state, ground& owner, int32_t x, int32_t z, float screenx,
                                float screeny, float size) {
    // With no bound colour buffer, nothing is drawn.
    if (currentcolourbuffer == nullptr) return;
    int32_t t = 0, texture = 0;
    for (int32_t kind = 0; kind < tilekinds; ++kind) {
        // texture advances by this per triangle, so each triangle gets its first id's position;
        // kinds with no ids pass -1.
        const int32_t idspertriangle = textureidsper(kind);
        for (int32_t i = 0; i < kindcounts[kind]; ++i, ++t) {
            // The triple is copied: a texture request may move the block.
            uint8_t triple[3];
            std::memcpy(triple, triangles.as<uint8_t>() + 3 * t, 3);
            drawtopdowntriangle(state, owner, x, z, t, triple, idspertriangle > 0 ? texture : -1, screenx,
                                screeny, size);
            texture += idspertriangle;
        }
    }
}

}  // namespace rastel
