// Split tiles with coordinates worked by hand: which triangles are cut and
// how, where the new vertices lie, and what each new triangle carries.
#include <memory>
#include <vector>

#include "rastel/ground/splitground.h"
#include "support/nativethrow.h"
#include "ground/tilefixture.h"

using namespace rastel;
using groundtest::tiledata;
using groundtest::tilefixture;

namespace {

// One new triangle: vertex indices, corner colours, texture ids, scales.
struct newtriangle {
    uint8_t triple[3];
    uint32_t colours[3];
    int16_t ids[3];
    float scales[3];
};

class splittile : public tilefixture {
protected:
    // Heights 8 x + 16 z at the vertices of a 3 x 3 ground of 128 tiles.
    void sloped() {
        std::vector<int32_t> h;
        for (int32_t x = 0; x <= 3; ++x)
            for (int32_t z = 0; z <= 3; ++z) h.push_back(8 * x + 16 * z);
        g = std::make_unique<ground>(arena.get(), 3, 3, h.data(), h.data(), 128, 0);
    }
    // The tile in slot (x, z) replaced by its split, which owns it.
    splitground& split(int32_t x, int32_t z, bool alongsum) {
        auto* source = static_cast<complexground*>(g->tileat(x, z));
        auto* made = new splitground(source, *g, float(x * 128), float(z * 128), alongsum);
        g->tiles[g->tileindex(x, z)] = made;
        return *made;
    }
    static void setcolours(complexground& t, std::initializer_list<uint32_t> colours) {
        uint32_t* c = t.cornercolours.as<uint32_t>();
        for (uint32_t v : colours) *c++ = v;
    }

    // Every new triangle as expected; the mapping of each corner is its
    // tile-local position x 127 / 128 (the builder's mapping is linear).
    void expecttriangles(const splitground& s, float originx, float originz, const std::vector<newtriangle>& want) {
        ASSERT_EQ(want.size() * 3, s.triangles.count<1>());
        ASSERT_EQ(want.size() * 3, s.cornercolours.count<4>());
        const uint8_t* triple = s.triangles.as<uint8_t>();
        const uint32_t* colour = s.cornercolours.as<uint32_t>();
        const int16_t* id = s.textureids.as<int16_t>();
        const texturescale* scale = s.texturescales.as<texturescale>();
        const float4* v = s.vertices.as<float4>();
        for (size_t t = 0; t < want.size(); ++t) {
            SCOPED_TRACE(t);
            const bool textured = int32_t(t) < s.texturedtriangles();
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(want[t].triple[k], triple[3 * t + k]) << "corner " << k;
                EXPECT_EQ(want[t].colours[k], colour[3 * t + k]) << "corner " << k;
                if (!textured) continue;
                EXPECT_EQ(want[t].ids[k], id[3 * t + k]) << "corner " << k;
                EXPECT_EQ(want[t].scales[k], scale[3 * t + k].scale) << "corner " << k;
                const tilemapping& m = s.mappings.as<tilemapping>()[t];
                const float4& p = v[triple[3 * t + k]];
                EXPECT_EQ((p.x - originx) * 127.0f / 128.0f, m.u[2 - k]) << "corner " << k;
                EXPECT_EQ((p.z - originz) * 127.0f / 128.0f, m.v[2 - k]) << "corner " << k;
            }
        }
    }
};

// Triangles A (0,0) (128,0) (128,128) and B (0,0) (128,128) (0,128), three
// textures each with their own sizes, on tile (1, 2) of a flat ground.
tiledata squaretile() {
    tiledata d;
    d.triangle({{0, 0}, {128, 0}, {128, 128}}, 0x1234, 21).triangle({{0, 0}, {128, 128}, {0, 128}}, 0x1234, 31);
    d.textures = {21, 22, 23, 31, 32, 33};
    d.texturesizes = {64, 32, 256, 16, 32, 64};  // scales 2, 4, 0.5 and 8, 4, 2
    return d;
}

constexpr uint32_t a0 = 0x000000, a1 = 0x123456, a2 = 0x202020, b0 = 0xF0F0F0, b1 = 0x000000, b2 = 0x654321;

// On the diagonal both triangles only touch the line: nothing is cut and
// the scale records are the source's own block.
TEST_F(splittile, SquareTileOnTheDiagonalIsUnchanged) {
    flat(3, 3);
    complexground& source = build(1, 2, squaretile());
    setcolours(source, {a0, a1, a2, b0, b1, b2});
    splitground& s = split(1, 2, false);
    EXPECT_EQ(&source, s.source);
    EXPECT_EQ(4u, s.vertices.count<16>());
    EXPECT_EQ(source.texturescales.block, s.texturescales.block);
    const uint8_t counts[tilekinds] = {2, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(counts, s.kindcounts, tilekinds));
    expecttriangles(s, 128, 256,
                    {{{0, 1, 2}, {a0, a1, a2}, {21, 22, 23}, {2, 4, 0.5f}},
                     {{0, 2, 3}, {b0, b1, b2}, {31, 32, 33}, {8, 4, 2}}});
    EXPECT_EQ(source.tilecolour, s.tilecolour);
    EXPECT_EQ(source.tileflags, s.tileflags);
    EXPECT_TRUE(s.mapcolours.isnull());
    EXPECT_TRUE(s.blendoffsets.isnull());
}

// On the anti-diagonal A has (128, 0) and B (0, 128) on the line: each is
// cut in two at the tile centre, which both cuts find, so one new vertex.
// A cut at corner 1 gives (1, 2, N) with ids rotated by 1 and (N, 0, 1) by
// 2; B at corner 2 gives (3, 0, N) by 2 and (N, 2, 3) by 0. The new
// vertex's colour is its edge's halfway colour, per triangle.
TEST_F(splittile, SquareTileOnTheAntiDiagonalIsCutAtItsCentre) {
    flat(3, 3);
    complexground& source = build(1, 2, squaretile());
    setcolours(source, {a0, a1, a2, b0, b1, b2});
    splitground& s = split(1, 2, true);
    ASSERT_EQ(5u, s.vertices.count<16>());
    const float4& n = s.vertices.as<float4>()[4];
    EXPECT_EQ(192.0f, n.x);
    EXPECT_EQ(0.0f, n.y);
    EXPECT_EQ(320.0f, n.z);
    EXPECT_EQ(1.0f, n.w);
    const uint32_t na = 0x101010;  // a2 toward a0
    const uint32_t nb = 0x787878;  // b0 toward b1: 0xF0 - 0x78
    expecttriangles(s, 128, 256,
                    {{{1, 2, 4}, {a1, a2, na}, {22, 23, 21}, {4, 0.5f, 2}},
                     {{4, 0, 1}, {na, a0, a1}, {23, 21, 22}, {0.5f, 2, 4}},
                     {{3, 0, 4}, {b2, b0, nb}, {33, 31, 32}, {2, 8, 4}},
                     {{4, 2, 3}, {nb, b1, b2}, {31, 32, 33}, {8, 4, 2}}});
    EXPECT_NE(source.texturescales.block, s.texturescales.block);
    EXPECT_EQ(4, s.kindcounts[kindtriplescaled]);
}

// Tile (1, 1) of the sloped ground. Triangle p0 (100, 20), p1 (20, 100),
// p2 (90, 10) crosses the diagonal on edges p0-p1 and p1-p2 (e = 2): new
// vertices N1 (60, 60) halfway along p0-p1 and N2 (55, 55) halfway along
// p1-p2; triangles (p2, p0, N1), (N1, p1, N2), (N2, p2, N1). An untextured
// triangle on the corners stays whole; a map-only one is dropped.
TEST_F(splittile, ThreeWayCutOnASlopedTile) {
    sloped();
    tiledata d;
    d.triangle({{100, 20}, {20, 100}, {90, 10}}, 0x1234, 11);
    d.textures = {11, 12, 13};
    d.texturesizes = {64, 32, 256};
    d.triangle({{128, 0}, {128, 128}, {0, 0}});
    d.triangle({{0, 0}, {0, 128}, {128, 128}}, -1);
    d.texturesizes.resize(9, 128);
    d.ys = {1000, 1000, 1000, 0, 0, 0, 0, 0, 0};
    d.blends = {100, 301, 1, 0, 0, 0, 0, 0, 0};
    complexground& source = build(1, 1, d, 1);
    ASSERT_EQ(7u, source.vertices.count<16>());
    source.blendoffsets.as<uint16_t>()[6] = 0;  // p2's blend; 1 made the tile use blends
    const uint32_t c0 = 0x000000, c1 = 0xFF8040, c2 = 0x102030, u0 = 0x111111, u1 = 0x222222, u2 = 0x333333;
    setcolours(source, {c0, c1, c2, u0, u1, u2});

    EXPECT_EQ(9, splitground::countsplit(source, 128, 128, false).vertexbound);
    splitground& s = split(1, 1, false);
    const uint8_t counts[tilekinds] = {3, 0, 0, 0, 1, 0};
    EXPECT_EQ(0, std::memcmp(counts, s.kindcounts, tilekinds));
    ASSERT_EQ(9u, s.vertices.count<16>());
    ASSERT_EQ(9u, s.blendoffsets.count<2>());
    EXPECT_EQ(0, std::memcmp(source.vertices.data, s.vertices.data, 7 * 16)) << "source vertices kept in place";
    // Ground heights at (188, 188) and (183, 183) by the bilinear rule: the
    // source corners' offsets of 1000 do not carry over.
    const float4* v = s.vertices.as<float4>();
    EXPECT_EQ(188.0f, v[7].x);
    EXPECT_EQ(188.0f, v[7].z);
    EXPECT_EQ(34.0f, v[7].y);
    EXPECT_EQ(183.0f, v[8].x);
    EXPECT_EQ(183.0f, v[8].z);
    EXPECT_EQ(33.0f, v[8].y);
    EXPECT_EQ(1032.0f, v[4].y);  // p0 at (228, 148): 32 and its offset
    // Blends 100 + trunc(201 / 2) and 301 + trunc(-301 / 2).
    EXPECT_EQ(200, s.blendoffsets.as<uint16_t>()[7]);
    EXPECT_EQ(151, s.blendoffsets.as<uint16_t>()[8]);

    const uint32_t n1 = 0x7F4020;  // c0 toward c1: 0xFF / 2 truncated
    const uint32_t n2 = 0x885038;  // c1 toward c2: 0xFF - 119, 0x80 - 0x30, 0x40 - 8
    expecttriangles(s, 128, 128,
                    {{{6, 4, 7}, {c2, c0, n1}, {13, 11, 12}, {0.5f, 2, 4}},
                     {{7, 5, 8}, {n1, c1, n2}, {11, 12, 13}, {2, 4, 0.5f}},
                     {{8, 6, 7}, {n2, c2, n1}, {12, 13, 11}, {4, 0.5f, 2}},
                     {{1, 2, 0}, {u0, u1, u2}, {}, {}}});
    EXPECT_EQ(9u, s.textureids.count<2>());
    EXPECT_EQ(9u, s.texturescales.count<12>());
    EXPECT_EQ(3u, s.mappings.count<24>());
}

// A triangle with a corner on the line and the others on one side is not cut.
TEST_F(splittile, CutsByCornerSides) {
    flat(1, 1);
    struct row {
        const char* name;
        std::initializer_list<std::pair<int32_t, int32_t>> corners;
        bool alongsum;
        int32_t triangles, vertices;
    } rows[] = {
        {"touches the diagonal", {{10, 10}, {100, 20}, {90, 5}}, false, 1, 7},
        {"inside the anti-diagonal", {{10, 10}, {100, 20}, {20, 60}}, true, 1, 7},
        {"corner on the diagonal, others apart", {{40, 40}, {100, 20}, {20, 100}}, false, 2, 8},
        {"crosses the anti-diagonal", {{10, 10}, {120, 20}, {20, 30}}, true, 3, 9},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tiledata d;
        d.triangle(r.corners);
        complexground& source = build(0, 0, d);
        const splitcounts counts = splitground::countsplit(source, 0, 0, r.alongsum);
        EXPECT_EQ(r.triangles, counts.kindcounts[kinduntextured]);
        EXPECT_EQ(r.vertices, counts.vertexbound);
        splitground& s = split(0, 0, r.alongsum);
        EXPECT_EQ(r.triangles, s.kindcounts[kinduntextured]);
        EXPECT_EQ(uint32_t(r.vertices), s.vertices.count<16>());
        g->tiles[0] = nullptr;
        delete &s;
    }
}

// 84 crossing triangles over 256 vertices would need 168 more: refused
// before anything is made, the source untouched and still owned by its slot.
TEST_F(splittile, MoreThan256VerticesIsRefused) {
    flat(1, 1);
    tiledata d;
    for (int k = 0; k < 84; ++k) d.triangle({{k + 2, 0}, {0, k + 2}, {k + 2, 1}});
    complexground& source = build(0, 0, d);
    ASSERT_EQ(256u, source.vertices.count<16>());
    EXPECT_EQ(256 + 168, splitground::countsplit(source, 0, 0, false).vertexbound);
    const int32_t total = totalallocated, tiles = livetiles;
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] { splitground(&source, *g, 0, 0, false); }));
    EXPECT_EQ(total, totalallocated);
    EXPECT_EQ(tiles, livetiles);
    EXPECT_EQ(&source, g->tileat(0, 0));
}

// The arena cannot grow: the half-made split is unwound, the source stays.
TEST_F(splittile, OutOfMemoryUnwindsTheSplit) {
    arenawithoutgrowth(4096);
    flat(1, 1);
    tiledata d;
    for (int k = 0; k < 40; ++k) d.triangle({{k + 2, 0}, {0, k + 2}, {k + 2, 1}});
    complexground& source = build(0, 0, d);
    const int32_t total = totalallocated, tiles = livetiles;
    EXPECT_TRUE(throwsnative<OutOfMemory>([&] { splitground(&source, *g, 0, 0, false); }));
    EXPECT_EQ(total, totalallocated);
    EXPECT_EQ(tiles, livetiles);
    EXPECT_EQ(40, source.kindcounts[kinduntextured]);
}

}  // namespace
