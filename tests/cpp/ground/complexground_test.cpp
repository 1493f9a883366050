// Complex tiles on their own: light classes, the shadow outline, empty tiles.
#include "rastel/canvas/shadow.h"
#include "rastel/ground/tilescratch.h"
#include "tilefixture.h"

using namespace rastel;
using groundtest::tiledata;
using groundtest::tilefixture;

namespace {

using complextile = tilefixture;

// All-zero counts give a tile with no triangles or mappings; classifying it still yields a
// non-null light-class block of length zero, and its shadow outline leaves every checked byte
// clear.
TEST_F(complextile, ZeroCountsMakeAnEmptyTile) {
    flat(1, 1);
    const uint8_t counts[tilekinds] = {};
    tilescratch scratch;
    auto* t = new complexground(arena.get(), scratch, nullptr, nullptr, counts, 1, 7);
    // The grid slot takes the tile, so the ground's destruction deletes it as it does every tile
    // in its slots.
    g->tiles[0] = t;
    EXPECT_EQ(0u, t->triangles.count<3>());
    EXPECT_EQ(0u, t->mappings.count<24>());
    EXPECT_FALSE(t->hastriangles());
    t->classifytriangles(arena.get(), *g, 0, 0, false);
    EXPECT_FALSE(t->lightclasses.isnull());
    EXPECT_EQ(0u, t->lightclasses.count<1>());
    std::unique_ptr<shadow> s(t->getshadow(*g, 0, 0, nullptr));
    // ASSERT stops at the first set byte rather than reporting up to 256 failures.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(0, s->bytes.as<uint8_t>()[i]);
}

// The six scratch blocks move into the tile's fields: every scratch handle ends null, each field
// points at the same memory, and each block's first and last handle coincide, so the tile holds
// the only handle.
TEST_F(complextile, TakesOverTheScratchBlocksAsTheirOnlyHolder) {
    flat(1, 1);
    const uint8_t counts[tilekinds] = {};
    tilescratch scratch;
    scratch.vertices = arena->allocatearray<16, 16>(4);
    scratch.heightblend = arena->allocatearray<2, 2>(4);
    scratch.colours = arena->allocatearray<4, 4>(4);
    scratch.litcolours = arena->allocatearray<4, 4>(4);
    scratch.textures = arena->allocatearray<2, 2>(2);
    scratch.records = arena->allocatearray<12, 4>(2);
    // Addresses are taken before construction because the scratch handles are null afterwards.
    const void* blocks[6] = {scratch.vertices.data, scratch.heightblend.data, scratch.colours.data,
                             scratch.litcolours.data, scratch.textures.data, scratch.records.data};
    auto* t = new complexground(arena.get(), scratch, nullptr, nullptr, counts, 1, 7);
    g->tiles[0] = t;
    for (const allocatedmemory* h : {&scratch.vertices, &scratch.heightblend, &scratch.colours, &scratch.litcolours,
                                     &scratch.textures, &scratch.records})
        EXPECT_TRUE(h->isnull());
    // Paired by position with blocks: heightblend lands in blendoffsets, litcolours in mapcolours,
    // records in texturescales.
    const allocatedmemory* held[6] = {&t->vertices, &t->blendoffsets, &t->cornercolours,
                                      &t->mapcolours, &t->textureids, &t->texturescales};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(blocks[i], held[i]->data) << i;
        EXPECT_EQ(held[i]->block->firsthandle, held[i]->block->lasthandle) << i;
    }
    EXPECT_TRUE(arena->isvalid());
}

// Tile (1, 2) of size 128: classes by where the corners lie.
TEST_F(complextile, ClassesAgainstBothSplitLines) {
    flat(3, 3);
    // Each row is one triangle's tile-local corners, then its class when split along lx = lz and
    // when split along lx + lz = 128.
    struct row {
        std::initializer_list<std::pair<int32_t, int32_t>> corners;
        uint8_t diagonal, antidiagonal;
    } rows[] = {
        {{{0, 0}, {64, 64}, {128, 128}}, 4, 1},   // on lx = lz: the lz >= lx test comes first
        {{{0, 0}, {128, 0}, {128, 128}}, 2, 1},
        {{{0, 0}, {0, 128}, {128, 128}}, 4, 1},
        {{{128, 0}, {64, 64}, {0, 128}}, 1, 3},   // on lx + lz = 128
        {{{0, 0}, {128, 0}, {0, 128}}, 1, 3},
        {{{128, 0}, {128, 128}, {0, 128}}, 1, 5},
        {{{10, 20}, {100, 5}, {30, 30}}, 1, 3},
    };
    tiledata d;
    for (const row& r : rows) d.triangle(r.corners);
    complexground& t = build(1, 2, d);
    // Classifying the same tile again replaces its classes: the count stays 7 on the second pass
    // instead of growing.
    for (bool alongsum : {false, true}) {
        t.classifytriangles(arena.get(), *g, 1, 2, alongsum);
        ASSERT_EQ(7u, t.lightclasses.count<1>());
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(alongsum ? rows[i].antidiagonal : rows[i].diagonal, t.lightclasses.as<uint8_t>()[i])
                << i << (alongsum ? " anti-diagonal" : " diagonal");
    }
}

// The outline in a 16 x 16 shadow, tile-local, against the landed fill
// given the corners worked out by hand; clockwise and flat triangles are
// left out, and map-only triangles cast nothing.
TEST_F(complextile, ShadowOutlineProjectsTileLocalCorners) {
    flat(3, 3);
    tiledata d;
    d.triangle({{0, 0}, {128, 0}, {128, 128}});   // shadow texels (0,0) (16,0) (16,16)
    d.triangle({{0, 0}, {0, 128}, {64, 8}});      // (0,0) (0,16) (8,1): other winding
    d.triangle({{0, 0}, {64, 64}, {128, 128}});   // no area
    d.triangle({{8, 40}, {100, 40}, {40, 120}}, -1);  // map-only
    d.triangle({{16, 64}, {56, 80}, {24, 120}});  // (2,8) (7,10) (3,15)
    // The outline is tile-local, so at (2, 1) each texel is the corner divided by 8: (16, 64)
    // gives (2, 8), (56, 80) gives (7, 10), (24, 120) gives (3, 15).
    complexground& t = build(2, 1, d);
    std::unique_ptr<shadow> s(t.getshadow(*g, 2, 1, nullptr));
    shadow expected(arena.get(), 16, 16);
    expected.width = expected.height = 16;
    expected.filltriangle(0, 0, 16, 0, 16, 16);
    // The arguments read as three rows then three columns: rows 8, 10, 15 and columns 2, 7, 3 are
    // the texels (2, 8), (7, 10), (3, 15) of the last triangle.
    expected.filltriangle(8, 10, 15, 2, 7, 3);
    ASSERT_EQ(16, s->width);
    EXPECT_EQ(0, std::memcmp(expected.bytes.data, s->bytes.data, 256));
    int set = 0;
    for (int i = 0; i < 256; ++i) set += s->bytes.as<uint8_t>()[i];
    // Summing the bytes keeps two blank shadows from passing the comparison.
    EXPECT_GT(set, 100);
}

}  // namespace
