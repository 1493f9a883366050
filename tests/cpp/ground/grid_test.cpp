// The ground grid: tile size, interpolated and vertex heights, normals,
// shade bytes, flags, refused sizes, the light lists and destruction.
#include <climits>
#include <cstring>

#include "groundfixture.h"
#include "rastel/ground/groundshadow.h"
#include "support/nativethrow.h"

using namespace rastel;
using groundtest::groundfixture;
using groundtest::testtile;

namespace {

using gridtest = groundfixture;

// The size is the largest power of two not above the Java size, with its exponent as the shift:
// 100 gives 64 and shift 6, INT_MAX gives 1 << 30, and anything below 2 gives shift 0 and size 1.
TEST_F(gridtest, TileShiftTakesJavaSizeDownToAPowerOfTwo) {
    struct row {
        int32_t java, shift, size;
    } rows[] = {{128, 7, 128}, {100, 6, 64}, {2, 1, 2}, {1, 0, 1}, {0, 0, 1}, {-5, 0, 1}, {INT_MAX, 30, 1 << 30}};
    for (const row& r : rows) {
        auto g = flatground(1, 1, r.java, 0);
        EXPECT_EQ(r.shift, g->tileshift) << r.java;
        EXPECT_EQ(r.size, g->tilesize) << r.java;
    }
}

// Heights h(x, z) = 100x + 1000z on a 2 x 3 ground of tile size 16, with
// one negative corner.
TEST_F(gridtest, AverageHeightInterpolatesAndIsZeroOutside) {
    // Heights are laid out x-major in columns of height + 1, so the negative value sits at the far
    // corner vertex (2, 3).
    auto h = heightsof(2, 3, [](int32_t x, int32_t z) { return x == 2 && z == 3 ? -64 : 100 * x + 1000 * z; });
    ground g(arena.get(), 2, 3, h.data(), h.data(), 16, 0);
    struct row {
        int32_t x, z, expected;
    } rows[] = {
        {0, 0, 0},         {16, 0, 100},      {0, 16, 1000},     {16, 32, 2100},  // corners
        {8, 0, 50},        {7, 0, 43},                                            // 100*7/16 = 43.75, floored
        {0, 8, 500},       {24, 24, 1650},                                        // mid-edge and mid-tile
        {24, 40, 1834},    {31, 47, 261},                         // tiles with the negative corner
        {32, 0, 0},        {0, 48, 0},        {-1, 0, 0},        {0, -1, 0},      // far edges and outside
        {INT_MIN, 5, 0},   {5, INT_MAX, 0},
    };
    // Mid-tile (1, 1) averages its corners 1100, 1200, 2100, 2200 to 1650; (24, 40) averages 2100,
    // 2200, 3100 and -64 to 7336 / 4 = 1834. Points outside the grid, its far edges included, give
    // 0 rather than throwing.
    for (const row& r : rows) EXPECT_EQ(r.expected, g.averageheight(r.x, r.z)) << r.x << "," << r.z;
}

TEST_F(gridtest, NegativeHeightsFloorTowardMinusInfinity) {
    auto h = heightsof(1, 1, [](int32_t x, int32_t) { return x == 0 ? 0 : -1; });
    ground g(arena.get(), 1, 1, h.data(), h.data(), 4, 0);
    EXPECT_EQ(-1, g.averageheight(1, 0));  // (-1 * 1) >> 2 = -1, not 0
    EXPECT_EQ(-1, g.vertexheight(1, 1));
}

// A 3 x 2 ground whose heights all differ: a transposed index or a row
// length of width + 1 reads other neighbours. The two inner vertices lean
// by (192, 240) and (-512, 64): lengths 400 and 576 with the -256 of y.
TEST_F(gridtest, NormalsOfInnerVerticesAndEdges) {
    // light is indexed [x][z] over the 4 x 3 vertices and drives the normals; the height table is
    // all zero.
    const int32_t light[4][3] = {{10, 20, 30}, {5, 7, 245}, {100, 212, 164}, {1, -505, 3}};
    auto l = heightsof(3, 2, [&](int32_t x, int32_t z) { return light[x][z]; });
    auto h = heightsof(3, 2, [](int32_t, int32_t) { return 0; });
    ground g(arena.get(), 3, 2, h.data(), l.data(), 128, 0);
    const float4* n = g.normals.as<float4>();
    // Border vertices keep (0, 0, 0, 1); only the two inner vertices get a computed normal.
    for (int32_t x = 0; x <= 3; ++x) {
        for (int32_t z = 0; z <= 2; ++z) {
            const float4& v = n[g.vertexindex(x, z)];
            float4 expected(0, 0, 0, 1);
            // The lean of (1, 1) is l(2, 1) - l(0, 1) = 212 - 20 = 192 along x and l(1, 2) - l(1,
            // 0) = 245 - 5 = 240 along z; for (2, 1) it is -505 - 7 and 164 - 100.
            if (x == 1 && z == 1) expected = float4(0.48f, -0.64f, 0.6f, 1);
            if (x == 2 && z == 1) expected = float4(-512.0f / 576, -256.0f / 576, 64.0f / 576, 1);
            for (int lane = 0; lane < 4; ++lane) EXPECT_FLOAT_EQ(expected[lane], v[lane]) << x << "," << z;
        }
    }
}

TEST_F(gridtest, FlatGroundNormalsPointDown) {
    auto g = flatground(3, 3, 128, 0);
    const float4& inner = g->normals.as<float4>()[g->vertexindex(1, 2)];
    EXPECT_EQ(0.0f, inner.x);
    EXPECT_EQ(-1.0f, inner.y);
    EXPECT_EQ(0.0f, inner.z);
    EXPECT_EQ(1.0f, inner.w);
    const float4& edge = g->normals.as<float4>()[g->vertexindex(3, 1)];
    EXPECT_EQ(0.0f, edge.y);
}

TEST_F(gridtest, VertexHeightAndItsRange) {
    auto h = heightsof(3, 2, [](int32_t x, int32_t z) { return 10 * x + z; });
    ground g(arena.get(), 3, 2, h.data(), h.data(), 128, 0);
    // Vertex coordinates run to width and height inclusive: (3, 2) holds 10 * 3 + 2 = 32.
    EXPECT_EQ(32, g.vertexheight(3, 2));
    EXPECT_EQ(21, g.vertexheight(2, 1));
    // Anything past that range, negatives included, throws ArrayIndexOutOfBoundsException instead
    // of returning 0 as averageheight does.
    for (auto [x, z] : {std::pair{4, 0}, {0, 3}, {-1, 0}, {0, -1}, {INT_MIN, INT_MIN}})
        EXPECT_TRUE(throwsnative<ArrayIndexOutOfBoundsException>([&] { g.vertexheight(x, z); })) << x << "," << z;
}

TEST_F(gridtest, TileSlotsAndTheirRange) {
    auto g = flatground(3, 2, 128, 0);
    auto* tile = new testtile(1);
    g->tiles[g->tileindex(2, 1)] = tile;
    // Tiles are x-major in columns of height: (2, 1) is 2 * 2 + 1 = 5.
    EXPECT_EQ(5, g->tileindex(2, 1));
    EXPECT_EQ(tile, g->tileat(2, 1));
    EXPECT_EQ(nullptr, g->tileat(1, 1));
    for (auto [x, z] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}})
        EXPECT_TRUE(throwsnative<ArrayIndexOutOfBoundsException>([&] { g->tileat(x, z); })) << x << "," << z;
}

TEST_F(gridtest, RaiseShadeKeepsTheLargerAndItsLowByte) {
    auto g = flatground(3, 2, 128, 0);
    uint8_t* shades = g->shades.as<uint8_t>();
    // 300 beats the stored 0, and only its low byte, 300 - 256 = 44, is kept.
    g->raiseshade(3, 2, 300);
    EXPECT_EQ(44, shades[g->vertexindex(3, 2)]);
    g->raiseshade(3, 2, 20);  // below the stored 44
    // -1 loses to 44 although its low byte would be 255, so the comparison is not made on low
    // bytes.
    g->raiseshade(3, 2, -1);
    EXPECT_EQ(44, shades[g->vertexindex(3, 2)]);
    g->raiseshade(1, 0, 74);
    EXPECT_EQ(74, shades[g->vertexindex(1, 0)]);
    int touched = 0;
    for (uint32_t i = 0; i < g->shades.count<1>(); ++i) touched += shades[i] != 0;
    EXPECT_EQ(2, touched);
    for (auto [x, z] : {std::pair{4, 0}, {0, 3}, {-1, 1}})
        EXPECT_TRUE(throwsnative<ArrayIndexOutOfBoundsException>([&] { g->raiseshade(x, z, 9); }));
    // Once the vertex bytes are released, raiseshade does nothing and the ground stays valid.
    g->releasevertexbytes();
    EXPECT_TRUE(g->shades.isnull());
    g->raiseshade(0, 0, 200);  // nothing left to raise
    EXPECT_TRUE(g->isvalid());
}

// 0x10 asks for a shadow map and 0x20 cancels it, leaving only 0x20; 0x08 is kept alongside 0x10.
// The map also needs n = tilesize >> 3 between 1 and 128.
TEST_F(gridtest, FlagsDecideTheShadowMap) {
    struct row {
        uint32_t flags;
        int32_t tilesize;
        bool map;
        uint32_t kept;
    } rows[] = {
        {0x10, 128, true, 0x10},  {0x30, 128, false, 0x20}, {0x18, 128, true, 0x18}, {0x00, 128, false, 0},
        {0x10, 4, false, 0},      // n = 4 >> 3 = 0
        {0x10, 2048, false, 0},   // n = 256
        {0x10, 1024, true, 0x10}, // n = 128, the largest square
        {0x10, 8, true, 0x10},    // n = 1
    };
    for (const row& r : rows) {
        auto g = flatground(2, 3, r.tilesize, r.flags);
        EXPECT_EQ(r.map, g->groundshadow != nullptr) << r.flags << " " << r.tilesize;
        EXPECT_EQ(r.map, !g->dirtytiles.isnull());
        EXPECT_EQ(r.kept, g->flags);
        EXPECT_TRUE(g->isvalid());
        if (r.map) {
            const int32_t n = r.tilesize >> 3;
            EXPECT_EQ(n, g->groundshadow->texelspertile);
            // For 2 x 3 tiles of size 128, n = 16 gives a 34 x 50 map.
            EXPECT_EQ(2 * n + 2, g->groundshadow->width);
            EXPECT_EQ(3 * n + 2, g->groundshadow->height);
        }
    }
}

// The shadow keeps shift 3 and 16 texels per tile after the context's shift changes to 5.
TEST_F(gridtest, TheShiftOfConstructionHoldsForTheGround) {
    auto g = flatground(2, 2, 128, 0x10);
    context->shadowshift = 5;
    EXPECT_EQ(16, g->groundshadow->texelspertile);
    EXPECT_EQ(3, g->groundshadow->shadowshift);
}

// Negative sizes throw IllegalArgumentException and sizes too large to allocate throw OutOfMemory;
// the fixture's teardown then checks that no arena bytes or tiles were left.
TEST_F(gridtest, RefusedSizesLeaveNothingBehind) {
    std::vector<int32_t> h(4, 0);
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] { ground(arena.get(), -1, 1, h.data(), h.data(), 8, 0); }));
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] { ground(arena.get(), 1, -1, h.data(), h.data(), 8, 0); }));
    EXPECT_TRUE(throwsnative<OutOfMemory>([&] { ground(arena.get(), 65536, 65536, h.data(), h.data(), 8, 0); }));
    EXPECT_TRUE(throwsnative<OutOfMemory>([&] { ground(arena.get(), 1, INT_MAX - 1, h.data(), h.data(), 8, 0); }));
}

TEST_F(gridtest, ShadowsWithoutAContextAreRefused) {
    // Without a current context only a ground asking for a shadow map is refused.
    currentcontext = nullptr;
    std::vector<int32_t> h(4, 0);
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { ground(arena.get(), 1, 1, h.data(), h.data(), 128, 0x10); }));
    ground without(arena.get(), 1, 1, h.data(), h.data(), 128, 0);  // needs no context
    currentcontext = context;
}

// Node 0 is next to be taken and node 254 sits at the other end, each node's prev pointing at the
// next array entry. isvalid requires every node to be in a list, so unlinking node 7 fails it
// until it is linked into the used list.
TEST_F(gridtest, LightNodesStartFreeInArrayOrderFromTheEnd) {
    auto g = flatground(1, 1, 8, 0);
    EXPECT_TRUE(isempty(g->usedlights));
    EXPECT_EQ(&g->lightnodes[0], g->freelights.prev);   // taken first
    EXPECT_EQ(&g->lightnodes[254], g->freelights.next);
    EXPECT_EQ(&g->lightnodes[1], g->lightnodes[0].prev);
    EXPECT_TRUE(g->isvalid());
    unlinknode(&g->lightnodes[7]);
    EXPECT_FALSE(g->isvalid()) << "a node in no list";
    linkfront(g->usedlights, &g->lightnodes[7]);
    EXPECT_TRUE(g->isvalid());
}

TEST_F(gridtest, DestructionDeletesEveryTileAndReturnsEveryByte) {
    const int32_t before = totalallocated;
    {
        auto g = flatground(4, 3, 128, 0x10);
        filltiles(*g);
        // Squares for half of the tiles (shared strips), a light-record
        // block shared by two tiles.
        shadow everywhere(arena.get(), 66, 50);
        // 66 x 50 is 4 x 3 tiles at 16 texels each plus 2 in both directions.
        everywhere.width = 66;
        everywhere.height = 50;
        std::memset(everywhere.bytes.data, 1, 66 * 50);
        g->groundshadow->add(everywhere, -1, -1);
        // Tile shadow maps are built for columns 0 and 2 only, half of the 12 tiles.
        for (int32_t x = 0; x < 4; x += 2)
            for (int32_t z = 0; z < 3; ++z) g->buildtileshadowmap(*g->tiles[g->tileindex(x, z)], x, z);
        allocatedmemory records = arena->allocatearray<sizeof(tilelightrecord), alignof(tilelightrecord)>(2);
        std::memset(records.data, 0, 2 * sizeof(tilelightrecord));
        // Tiles 0 and 1 share one record block at indices 0 and 1; releasing the test's handle
        // leaves the tiles as its only holders, and destruction has to return it exactly once.
        g->tiles[0]->tilelights = records;
        g->tiles[1]->tilelights = records;
        g->tiles[1]->lightindex = 1;
        records.release();
        EXPECT_TRUE(g->isvalid());
        EXPECT_EQ(startingtiles + 12, livetiles);
    }
    EXPECT_EQ(startingtiles, livetiles);
    EXPECT_EQ(before, totalallocated);
    EXPECT_TRUE(arena->isvalid());
}

}  // namespace
