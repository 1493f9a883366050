// A ground tile made of triangles, stored kind by kind so that every loop
// over a tile runs one routine per kind without testing the kind per
// triangle. Per-triangle data is found by running counters:
//   triangle t (over all kinds): triple t, corner colours 3t .. 3t + 2,
//     mapping t (kinds 0 to 3), light class t (kinds 0 to 4)
//   texture ids: 3 per triangle of kinds 0 and 1, then 1 per kind 2 and 3
//   texture scales: 3 per triangle of kind 0, then 1 per kind 2
#pragma once
#include <cstdint>

#include "rastel/ground/genericground.h"

namespace rastel {

class memorymanager;
class splitground;
struct tilelightrecord;
struct tilescratch;
struct tilesetups;

// Mapping kinds, in storage order.
enum tilekind : int32_t {
    kindtriplescaled = 0,  // three textures, each with its own scale
    kindtriple = 1,        // three textures, one mapping
    kindsinglescaled = 2,  // one texture with scale and offset
    kindsingle = 3,        // one texture
    kinduntextured = 4,
    kindmaponly = 5,       // drawn only on the top-down map
    tilekinds = 6,
};

// Texture ids and texture scales a triangle of each kind uses.
constexpr int32_t textureidsper(int32_t kind) { return kind <= kindtriple ? 3 : kind <= kindsingle ? 1 : 0; }
constexpr int32_t texturescalesper(int32_t kind) {
    return kind == kindtriplescaled ? 3 : kind == kindsinglescaled ? 1 : 0;
}

// Mapping coordinates (0 to 127 across a tile) of a textured triangle:
// u of corners 2, 1, 0, then v of corners 2, 1, 0.
struct tilemapping {
    float u[3];
    float v[3];
};
static_assert(sizeof(tilemapping) == 24);

// A scaled texel coordinate is mapping coordinate * scale + offset.
struct texturescale {
    float scale;
    float offsetu;
    float offsetv;
};
static_assert(sizeof(texturescale) == 12);

// Light classes: where a triangle lies against the tile's split line.
constexpr uint8_t lightcrosses = 1;      // also every triangle before classification
constexpr uint8_t lightbelowdiagonal = 2;  // every corner lx >= lz
constexpr uint8_t lightabovediagonal = 4;  // every corner lz >= lx
constexpr uint8_t lightnearcorner = 3;     // every corner lx + lz <= 128.001
constexpr uint8_t lightfarcorner = 5;      // every corner lx + lz >= 127.99

// One triangle of the 3D tile draw, as the draw's loop hands it over.
struct tiletriangle {
    int32_t index;            // over all kinds: corner colours 3 x index ..
    int32_t textureposition;  // its first texture id (kinds 0 to 3)
    int32_t scaleposition;    // its first texture scale (kinds 0 and 2)
    uint8_t corners[3];       // vertex indices a, b, c
    uint8_t lightclass;       // lightcrosses in a tile not classified
    tilemapping mapping;      // kinds 0 to 3
};

class complexground : public genericground {
public:
    // Empty tile (a split tile fills it).
    explicit complexground(uint32_t flags);
    // Tile from the builder: takes over the blocks of the scratch (which
    // ends empty), copies the triples of all kinds and the mappings of
    // kinds 0 to 3.
    complexground(memorymanager* memory, tilescratch& scratch, const uint8_t* triples, const tilemapping* mappings,
                  const uint8_t (&counts)[tilekinds], uint32_t flags, uint32_t colour);
    ~complexground() override;

    void rendershadow(ground& owner, int32_t x, int32_t z, shadow* target) override;
    void draw(renderstate* state, ground& owner, int32_t x, int32_t z) override;
    void drawtopdown(renderstate* state, ground& owner, int32_t x, int32_t z, float screenx, float screeny,
                     float size) override;
    complexground* ascomplex() override { return this; }
    // This tile as one cut along a split line, or null.
    virtual splitground* assplit() { return nullptr; }

    // Rebuilds lightclasses against the anti-diagonal lx + lz = 128
    // (alongsum) or the diagonal lx = lz; the old classes stay when the new
    // array cannot be had.
    void classifytriangles(memorymanager* memory, ground& owner, int32_t x, int32_t z, bool alongsum);
    // Any triangle of kinds 0 to 4.
    bool hastriangles() const { return shadedtriangles() > 0; }

    // The 3D draw by bound buffers: colour and depth, depth only, or nothing.
    void drawcolourdepth(renderstate& state, ground& owner, int32_t x, int32_t z);
    void drawdepthonly(renderstate& state, ground& owner, int32_t x, int32_t z);
    // One triangle of kind 0 to 4 with colour and depth bound, the tile's
    // vertices in state.screenvertices and its shadow map current: one
    // member per kind and height-blend mode, chosen outside the loop with
    // the setup table it hands the triangle to.
    template <tilekind kind, bool heightblend>
    void drawtriangle(renderstate& state, ground& owner, int32_t x, int32_t z, const tiletriangle& triangle,
                      const tilesetups& setups);
    // This tile's point-light record, or null when it has none; valid until
    // the next call that may reach Java.
    const tilelightrecord* lightrecord() const;

    // One triangle on the top-down map; textureposition < 0 for none.
    void drawtopdowntriangle(renderstate* state, ground& owner, int32_t x, int32_t z, int32_t place,
                             const uint8_t* triple, int32_t textureposition, float left, float top, float step);

    int32_t alltriangles() const { return shadedtriangles() + kindcounts[kindmaponly]; }
    // Kinds 0 to 4: those the 3D draw, shadows and lights see.
    int32_t shadedtriangles() const {
        return kindcounts[0] + kindcounts[1] + kindcounts[2] + kindcounts[3] + kindcounts[4];
    }
    int32_t texturedtriangles() const { return kindcounts[0] + kindcounts[1] + kindcounts[2] + kindcounts[3]; }

    allocatedmemory triangles;     // 3 byte vertex indices per triangle, all kinds
    allocatedmemory mappings;      // tilemapping per triangle of kinds 0 to 3
    allocatedmemory lightclasses;  // one class per triangle of kinds 0 to 4; empty until classified
    uint32_t tilecolour = 0;       // bytes B, G, R, A: the height-blend colour of the tile draws
    uint8_t kindcounts[tilekinds] = {};
};

}  // namespace rastel
