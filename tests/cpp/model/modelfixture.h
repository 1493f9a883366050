// Small models built straight into an arena, field by field, without the
// Java construction: positions, faces in the model's order (textured faces
// first), optional face types, alphas and masks.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "rastel/model/model.h"
#include "rastel/model/modelbinding.h"
#include "rastel/util/memorymanager/memorymanager.h"

// One triangle for buildmesh: corners a, b and c index the spec's positions. A texture of -1 marks
// the face untextured, so its uv is never read. The defaults give every face hsl 0, type 0, alpha
// 0 and a full mask.
struct meshface {
    uint16_t a, b, c;
    uint16_t hsl = 0;
    int16_t texture = -1;  // textured faces must come first
    uint8_t type = 0;
    uint8_t alpha = 0;
    uint16_t mask = 0xFFFF;
    float uv[3][2] = {{0, 127}, {127, 127}, {0, 0}};
};

// The three bool switches decide whether the per-face types, alphas and masks are copied into the
// arena. When a switch is off, that array is left as createmodel made it.
struct meshspec {
    std::vector<rastel::float4> positions;
    std::vector<meshface> faces;
    int32_t normalcount = -1;  // -1: every vertex
    bool facetypes = false, facealphas = false, facemasks = false;
    std::vector<uint16_t> vertexmasks;  // empty: none
    uint32_t functionmask = 0, flags = 0;
    int32_t lightnessscale = 128, contrast = 768;
};

// Copies `values` into a new block of the arena.
template <class T>
rastel::allocatedmemory arenacopy(rastel::memorymanager& arena, const std::vector<T>& values) {
    // Alignment is the element's own, capped at 8, so float4 positions are allocated separately at
    // 288 with 16-byte alignment.
    rastel::allocatedmemory block = arena.allocatearray<sizeof(T), alignof(T) < 8 ? alignof(T) : 8>(
        static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) block.as<T>()[i] = values[i];
    return block;
}

// A label group holding labels 0 .. n - 1 with these members, in order.
inline rastel::labelgroup buildlabels(rastel::memorymanager& arena, const std::vector<std::vector<uint16_t>>& labels) {
    std::vector<int32_t> counts;
    for (const auto& l : labels) counts.push_back(static_cast<int32_t>(l.size()));
    // build is given every label's member count up front; the members are then written into one
    // flat array, label after label. Example: labels {{0, 1}, {2}} give counts {2, 1} and member
    // data 0, 1, 2.
    rastel::labelgroup group = rastel::labelgroup::build(static_cast<int32_t>(labels.size()), counts.data(), arena);
    int32_t k = 0;
    for (const auto& l : labels)
        for (uint16_t member : l) group.memberdata()[k++] = member;
    return group;
}

// Fills a fresh model's fields straight from the spec, with every array in `arena`. Setting
// manager ties the model to the arena that its blocks come from, so destroying the model returns
// them.
inline rastel::ownedmodel buildmesh(rastel::memorymanager& arena, const meshspec& spec) {
    using namespace rastel;
    ownedmodel m(createmodel());
    m->manager = &arena;
    m->functionmask = spec.functionmask;
    m->flags = spec.flags;
    m->lightnessscale = spec.lightnessscale;
    m->contrast = spec.contrast;
    m->vertexcount = static_cast<int32_t>(spec.positions.size());
    // Any negative normalcount, not only -1, gives every vertex a normal.
    m->normalcount = spec.normalcount < 0 ? m->vertexcount : spec.normalcount;
    m->positions = arena.allocatearray<16, 16>(m->vertexcount);
    for (int32_t i = 0; i < m->vertexcount; ++i) m->positiondata()[i] = spec.positions[size_t(i)];
    if (!spec.vertexmasks.empty()) m->vertexmasks = arenacopy(arena, spec.vertexmasks);

    // Per-face values are gathered into columns first, so each column is copied into the arena in
    // a single block.
    std::vector<uint16_t> a, b, c, hsl, masks;
    std::vector<uint8_t> types, alphas;
    std::vector<int16_t> textures;
    std::vector<float> coords[3];
    for (const meshface& f : spec.faces) {
        a.push_back(f.a); b.push_back(f.b); c.push_back(f.c); hsl.push_back(f.hsl);
        types.push_back(f.type); alphas.push_back(f.alpha); masks.push_back(f.mask);
        // Untextured faces add nothing to the texture columns, so textureids and the coordinate
        // arrays hold entries for textured faces only.
        if (f.texture == -1) continue;
        // Holds only if no untextured face came earlier. Example: textured, untextured, textured
        // fails at the third face, where 2 is expected but 3 faces are counted. EXPECT is
        // non-fatal, so the model is still built.
        EXPECT_EQ(textures.size() + 1, a.size()) << "textured faces come first";
        textures.push_back(f.texture);
        // coords[k] interleaves corner k's u and v across the textured faces: two such faces give
        // u, v, u, v.
        for (int k = 0; k < 3; ++k) coords[k].insert(coords[k].end(), {f.uv[k][0], f.uv[k][1]});
    }
    m->facecount = static_cast<uint16_t>(a.size());
    m->texturedfacecount = static_cast<uint16_t>(textures.size());
    m->facea = arenacopy(arena, a);
    m->faceb = arenacopy(arena, b);
    m->facec = arenacopy(arena, c);
    m->fhsl = arenacopy(arena, hsl);
    if (spec.facetypes) m->facetypes = arenacopy(arena, types);
    if (spec.facealphas) m->facealphas = arenacopy(arena, alphas);
    if (spec.facemasks) m->facemasks = arenacopy(arena, masks);
    // With no textured faces, textureids and texturecoords keep the values createmodel gave them.
    if (!textures.empty()) {
        m->textureids = arenacopy(arena, textures);
        for (int k = 0; k < 3; ++k) m->texturecoords[k] = arenacopy(arena, coords[k]);
    }
    // The triangle and billboard arrays are allocated with a count of 0, so the model holds
    // zero-length blocks for them.
    m->triangleindices = arena.allocatearray<4, 4>(0);
    m->billboards = arena.allocatearray<sizeof(billboard), 2>(0);
    m->billboardscreens = arena.allocatearray<sizeof(billboardscreen), 4>(0);
    return m;
}
