// A tile cut along one of its two diagonals so that no triangle straddles the
// line: the ground makes one when a point light lights only one triangular
// half of a tile. It owns the tile it was cut from (`source`): the 3D draw
// and the shadow outline use the cut triangles, the top-down map the source.
//
// Split lines, in tile-local (a, b) = (vertex x - origin x, vertex z - origin z):
//   alongsum: the anti-diagonal a + b = 128, side test a + b <= 128
//   else:     the diagonal a = b,            side test b <= a
// The 128 is fixed whatever the tile size: the anti-diagonal of a 128 tile.
//
// Content, from the source's: its vertices (same indices) then the new ones
// on the line; blend offsets when the source has them; three corner colours
// per new triangle; no map colours; triangles, mappings, texture ids and
// scale records of kinds 0 to 4 in kind order (kind 5 is dropped). When no
// triangle of kinds 0 and 2 was cut the scale records are the source's block.
#pragma once
#include <cstdint>

#include "rastel/util/simd/float4.h"
#include "rastel/ground/complexground.h"

namespace rastel {

class ground;

// What a split of a tile needs, counted before anything is allocated.
struct splitcounts {
    uint8_t kindcounts[tilekinds];  // new triangles per kind; kind 5 is 0
    int32_t vertexbound;            // source vertices + 1 per two-way and + 2 per three-way cut
};

class splitground : public complexground {
public:
    // Vertex indices are bytes: a split that may need more vertices is not made.
    static constexpr int32_t vertexlimit = 256;

    static splitcounts countsplit(const complexground& source, float originx, float originz, bool alongsum);

    // Cuts `source`, which it owns from then on; (originx, originz) is the
    // tile's world origin. A failure leaves `source` untouched and not owned.
    // A split over vertexlimit raises IllegalArgumentException: the ground
    // asks countsplit first.
    splitground(complexground* source, ground& owner, float originx, float originz, bool alongsum);
    ~splitground() override;  // deletes the source, then the cut triangles

    // The map shows the unsplit tile with its map colours.
    void drawtopdown(renderstate* state, ground& owner, int32_t x, int32_t z, float screenx, float screeny,
                     float size) override;
    splitground* assplit() override { return this; }

    // Hands the source back: this tile no longer deletes it.
    complexground* releasesource();

    complexground* source;
    bool alongsum;  // the line it was cut along

    // -- construction
    // One corner of a new triangle: a source corner or a new vertex.
    struct corner {
        uint8_t index;
        uint32_t colour;  // 0x00RRGGBB
        float u, v;       // mapping coordinates (textured kinds)
    };
    // A source triangle: kind, tile-local points, each point's signed place
    // against the line (<= 0 on the side test's side, 0 on the line), corner
    // data, and its texture ids and scale records (null where the kind has none).
    struct sourcetriangle {
        int32_t kind;
        float a[3], b[3], d[3];
        corner corners[3];
        const int16_t* ids;
        const texturescale* scales;
    };
    // The running places of the new triangles, vertices and records.
    struct cutwork {
        const ground& owner;
        float originx, originz;
        uint8_t* triples;
        uint32_t* colours;
        tilemapping* mappings;
        int16_t* ids;
        texturescale* scales;  // null when the source's block is shared
        float4* vertices;
        uint16_t* blends;      // null without blend offsets
        int32_t vertexcount;
    };
    // How a triangle is cut: into `ways` (1, 2 or 3) triangles at corner e.
    struct cut {
        int32_t ways, e;
    };

    static cut cutof(const sourcetriangle& s);
    static bool edgecrosses(const sourcetriangle& s, int32_t p, int32_t q);

private:
    void copytriangle(cutwork& work, const sourcetriangle& s) const;
    void splitintwo(cutwork& work, const sourcetriangle& s, int32_t e) const;
    void splitinthree(cutwork& work, const sourcetriangle& s, int32_t e) const;
    // The new vertex where the edge from corner p to corner q meets the line.
    corner splitedge(cutwork& work, const sourcetriangle& s, int32_t p, int32_t q) const;
    // An earlier vertex (from index 4) at exactly (x, z), or a new one.
    static uint8_t addvertex(cutwork& work, float x, float y, float z, uint16_t blend);
    // A new triangle of s's kind; rotation r puts source corner (r + i) % 3,
    // and its texture, at place i.
    static void emit(cutwork& work, const sourcetriangle& s, int32_t r, const corner& c0, const corner& c1,
                     const corner& c2);
};

}  // namespace rastel
