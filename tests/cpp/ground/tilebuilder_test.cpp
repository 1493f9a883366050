// Complex tiles built from Java's description: welding, kinds, flags,
// mapping and scale records, corner colours, the refusals and the scratch.
#include <climits>
#include <functional>

#include "rastel/canvas/tables.h"
#include "support/nativethrow.h"
#include "tilefixture.h"

using namespace rastel;
using groundtest::tiledata;
using groundtest::tilefixture;

namespace {

using tilebuild = tilefixture;

// Wraps throwsnative so that each exception type becomes a plain function, which the refusal rows
// can hold in their function-pointer field.
template <class E>
bool raises(const std::function<void()>& f) {
    return throwsnative<E>(f);
}

// The tile corners come first, as vertices (0,0), (128,0), (128,128) and (0,128), so the two
// triangles index them as 0 1 2 and 0 2 3. Tile (1, 0) shifts world x by 128, which puts corner 2
// at (256, 128).
TEST_F(tilebuild, TwoTrianglesOnTheDiagonalUseTheFourCorners) {
    flat(2, 2);
    tiledata d;
    d.triangle({{0, 0}, {128, 0}, {128, 128}}).triangle({{0, 0}, {128, 128}, {0, 128}});
    complexground& t = build(1, 0, d);
    ASSERT_EQ(4u, t.vertices.count<16>());
    const uint8_t expected[6] = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(0, std::memcmp(expected, t.triangles.data, 6));
    EXPECT_EQ(2, t.kindcounts[kinduntextured]);
    const float4* v = t.vertices.as<float4>();
    EXPECT_EQ(128.0f, v[0].x);  // tile (1, 0): world x from 128
    EXPECT_EQ(256.0f, v[2].x);
    EXPECT_EQ(128.0f, v[2].z);
    EXPECT_TRUE(scratchempty());
    EXPECT_EQ(0x11223344u, t.tilecolour);
    EXPECT_EQ(tileflagged, t.tileflags);
}

// Both triangles share corner (0, 0) and the inner point (64, 32). The inner point is welded into
// vertex 4, after the corners, for five vertices. The corner is given y 5 then 9 and blend 1 then
// 4, and keeps the later 9 and 4. The welded point is given y 7 then 11 and blend 2 then 6, and
// keeps the first 7 and 2. Corner (0, 128) is vertex 3, with the second triangle's blend of 5.
TEST_F(tilebuild, WeldedVertexKeepsItsFirstOffsetsACornerTakesTheLast) {
    flat(1, 1);
    tiledata d;
    d.triangle({{0, 0}, {64, 32}, {128, 0}}).triangle({{0, 0}, {0, 128}, {64, 32}});
    d.ys = {5, 7, 0, 9, 0, 11};
    d.blends = {1, 2, 3, 4, 5, 6};
    complexground& t = build(0, 0, d, 1);
    ASSERT_EQ(5u, t.vertices.count<16>());
    const float4* v = t.vertices.as<float4>();
    EXPECT_EQ(9.0f, v[0].y);   // corner: the later use
    EXPECT_EQ(7.0f, v[4].y);   // welded: the first use
    const uint16_t* b = t.blendoffsets.as<uint16_t>();
    ASSERT_EQ(5u, t.blendoffsets.count<2>());
    EXPECT_EQ(4, b[0]);
    EXPECT_EQ(2, b[4]);
    EXPECT_EQ(5, b[3]);
}

// Vertex 2 is corner (128, 128), on ground height 110. The point (64, 64) is the tile centre,
// where the bilinear height of corners 0, 10, 100 and 110 is 55. Corner (128, 0) is vertex 1; no
// triangle uses it, so it stays at 0 although the ground there is 100.
TEST_F(tilebuild, VerticesSitOnTheGround) {
    // h(x, z) = 100x + 10z on a 2 x 2 ground, x-major rows of 3.
    std::vector<int32_t> h = {0, 10, 20, 100, 110, 120, 200, 210, 220};
    g = std::make_unique<ground>(arena.get(), 2, 2, h.data(), h.data(), 128, 0);
    tiledata d;
    d.triangle({{0, 0}, {64, 64}, {128, 128}});
    d.ys = {0, 3, 0};
    complexground& t = build(0, 0, d);
    EXPECT_EQ(110.0f, t.vertices.as<float4>()[2].y);
    EXPECT_EQ(55.0f + 3.0f, t.vertices.as<float4>()[4].y);  // (60 + 50) / 2, plus its offset
    EXPECT_EQ(0.0f, t.vertices.as<float4>()[1].y) << "an unused corner keeps 0";
}

// Texture 1 has type 8, texture 2 is optional, and texture 3 has neither.
TEST_F(tilebuild, KindsFlagsAndRecordSizes) {
    textures->load(1, 0xFF0000u, {.type = 8});
    textures->load(2, 0x00FF00u, {.optional = true});
    textures->load(3, 0x0000FFu);
    struct row {
        const char* name;
        uint32_t groundflags;
        tiledata d;
        int kind;
        uint8_t flags;
    };
    std::vector<row> rows;
    // Makes a one-triangle tile with the given texture and colour; each row varies the texture,
    // sizes, colour or ground flags.
    auto one = [](int32_t texture, int32_t colour = 0x1234) {
        tiledata d;
        d.triangle({{0, 0}, {128, 0}, {128, 128}}, colour, texture);
        return d;
    };
    rows.push_back({"single", 0, one(3), kindsingle, tileflagged});
    rows.push_back({"untextured", 0, one(-1), kinduntextured, tileflagged});
    rows.push_back({"map-only even when textured", 0, one(3, -1), kindmaponly, tileflagged | tilemaponly});
    // An optional texture becomes untextured only on a ground with flag 0x20. Type 8 adds
    // tiletranslucent only on a ground with flag 0x08. Id 77 has no loaded description and stays
    // single even under both flags.
    rows.push_back({"hidden under 0x20", 0x20, one(2), kinduntextured, tileflagged});
    rows.push_back({"not hidden without 0x20", 0, one(2), kindsingle, tileflagged});
    rows.push_back({"type 8 on a 0x08 ground", 0x08, one(1), kindsingle, tileflagged | tiletranslucent});
    rows.push_back({"type 8 elsewhere", 0, one(1), kindsingle, tileflagged});
    rows.push_back({"type 0 on a 0x08 ground", 0x08, one(3), kindsingle, tileflagged});
    rows.push_back({"no description", 0x28, one(77), kindsingle, tileflagged});
    tiledata triple;
    triple.triangle({{0, 0}, {128, 0}, {128, 128}}, 0x1234, 3);
    // Giving the middle corner another texture makes the ids differ, and that alone makes the
    // triangle triple.
    triple.textures[1] = 1;
    rows.push_back({"triple", 0, triple, kindtriple, tileflagged});
    tiledata equalsizes = one(3);
    // Three sizes equal to the tile's 128 keep the triangle single. Three sizes of 64 make it
    // single scaled. Any size that differs makes it triple scaled, even with one texture id.
    equalsizes.texturesizes = {128, 128, 128};
    rows.push_back({"sizes equal to the tile", 0, equalsizes, kindsingle, tileflagged});
    tiledata scaled = one(3);
    scaled.texturesizes = {64, 64, 64};
    rows.push_back({"single scaled", 0, scaled, kindsinglescaled, tileflagged});
    scaled.texturesizes = {64, 64, 32};
    rows.push_back({"sizes differ", 0, scaled, kindtriplescaled, tileflagged});
    // Each row starts from a fresh ground with its own flags; exactly one kind count must be 1 and
    // every other count 0.
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        flat(1, 1, 128, r.groundflags);
        complexground& t = build(0, 0, r.d);
        for (int k = 0; k < tilekinds; ++k) EXPECT_EQ(k == r.kind ? 1 : 0, t.kindcounts[k]) << k;
        EXPECT_EQ(r.flags, t.tileflags);
    }
    // A map-only tile has no colours, ids or scales.
    flat(1, 1);
    // With false as the last build argument, the tile carries tilemaponly without tileflagged.
    complexground& maponly = build(0, 0, one(3, -1), 0, false);
    EXPECT_TRUE(maponly.cornercolours.isnull());
    EXPECT_TRUE(maponly.textureids.isnull());
    EXPECT_TRUE(maponly.texturescales.isnull());
    EXPECT_EQ(tilemaponly, maponly.tileflags);
}

// The four triangles are, in order: single (id 5, sizes 128), triple scaled (ids 6 7 6, sizes 0 64
// 256), triple (ids 8 9 8) and single scaled (id 4, sizes 64). Ids are stored by kind: triple
// scaled, triple, single scaled, then single. That gives the order 6 7 6 8 9 8 4 5.
TEST_F(tilebuild, TextureIdsAndScalesPerKind) {
    flat(3, 3);
    tiledata d;
    // Given out of kind order: single, triple scaled, triple, single scaled.
    d.triangle({{0, 0}, {128, 0}, {128, 128}}, 0x1234, 5);
    d.triangle({{0, 0}, {128, 128}, {0, 128}}, 0x1234, 6);
    d.textures[4] = 7;
    d.triangle({{0, 0}, {64, 0}, {64, 64}}, 0x1234, 8);
    d.textures[7] = 9;
    d.triangle({{0, 0}, {64, 64}, {0, 64}}, 0x1234, 4);
    d.texturesizes = {128, 128, 128, 0, 64, 256, 128, 128, 128, 64, 64, 64};
    complexground& t = build(1, 2, d);
    ASSERT_EQ(8u, t.textureids.count<2>());  // 3 c0 + 3 c1 + c2 + c3
    ASSERT_EQ(4u, t.texturescales.count<12>());  // 3 c0 + c2
    const int16_t ids[8] = {6, 7, 6, 8, 9, 8, 4, 5};
    EXPECT_EQ(0, std::memcmp(ids, t.textureids.data, sizeof ids));
    const texturescale* s = t.texturescales.as<texturescale>();
    const float expected[4] = {1.0f, 2.0f, 0.5f, 2.0f};  // sizes 0 -> 1.0, 64, 256; the single scaled 64
    // Each scale is 128 divided by the size, with a size of 0 giving 1.0. Each offset is the scale
    // times the tile's world origin, x 128 and z 256 for tile (1, 2). Scale 2, for example, gives
    // offsets 256 and 512.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i], s[i].scale) << i;
        EXPECT_EQ(expected[i] * 128.0f, s[i].offsetu) << i;
        EXPECT_EQ(expected[i] * 256.0f, s[i].offsetv) << i;
    }
    // Mappings in kind order; the far corner maps to (127, 127).
    const tilemapping& first = t.mappings.as<tilemapping>()[0];  // the triple scaled one
    // Corner k's mapping sits at index 2 - k and is its tile-local position times 127/128. Index 1
    // is corner (128, 128), index 0 is corner (0, 128), and index 2 is corner (0, 0).
    EXPECT_EQ(127.0f, first.u[1]);
    EXPECT_EQ(127.0f, first.v[1]);
    EXPECT_EQ(0.0f, first.u[0]);
    EXPECT_EQ(127.0f, first.v[0]);
    EXPECT_EQ(0.0f, first.u[2]);
}

// The low seven bits of a colour are its lightness. The lightness is multiplied by the unshaded
// level 74 and shifted right by 7; any result under 2 is raised to 2.
TEST_F(tilebuild, CornerColoursAreDarkenedByTheShades) {
    flat(1, 1);
    tiledata d;
    d.triangle({{0, 0}, {128, 0}, {128, 128}}, 0x347F);  // lightness 127
    d.triangle({{0, 0}, {128, 128}, {0, 128}}, 0x3402);  // lightness 2
    d.mapcolours = {0x347F, 0x347F, 0x347F, -1, -1, -1};
    complexground& t = build(0, 0, d);
    const uint32_t* c = t.cornercolours.as<uint32_t>();
    EXPECT_EQ(hsltable[0x3400 | 73], c[0]);  // L = 74: 127 * 74 >> 7 = 73
    EXPECT_EQ(hsltable[0x3400 | 2], c[3]);   // 2 * 74 >> 7 = 1, raised to 2
    ASSERT_EQ(6u, t.mapcolours.count<4>());
    // The map colours are the sunlit corner colours. The second triangle's map colour of -1 yields
    // the sunlit hsltable[2] and carries none of the 0x3400 bits.
    EXPECT_EQ(ground::sunlightcolour(g->normals.as<float4>()[0], hsltable[0x3400 | 73]), t.mapcolours.as<uint32_t>()[0]);
    EXPECT_EQ(ground::sunlightcolour(g->normals.as<float4>()[0], hsltable[2]), t.mapcolours.as<uint32_t>()[3]);

    // Shade 64 at corner (1, 0) only: halfway along x the shade is 32, L 42.
    flat(1, 1);
    g->raiseshade(1, 0, 64);
    tiledata e;
    // The shade lowers the level of 74. Corner (128, 0) takes the full shade of 64, which leaves
    // level 10.
    e.triangle({{64, 0}, {128, 0}, {0, 0}}, 0x347F);
    complexground& shaded = build(0, 0, e);
    EXPECT_EQ(hsltable[0x3400 | (127 * 42 >> 7)], shaded.cornercolours.as<uint32_t>()[0]);
    EXPECT_EQ(hsltable[0x3400 | (127 * 10 >> 7)], shaded.cornercolours.as<uint32_t>()[1]);
    // Once the ground's vertex bytes are released, a rebuild reads every shade as 0, so corner 1
    // goes back to lightness 73.
    g->releasevertexbytes();
    complexground& released = build(0, 0, e);  // shades read as 0
    EXPECT_EQ(hsltable[0x3400 | 73], released.cornercolours.as<uint32_t>()[1]);
}

TEST_F(tilebuild, TextureBlendTowardGreyAndBrightness) {
    flat(1, 1);
    textures->load(1, 0u, {.greyblend = 128});
    textures->load(2, 0u, {.type = 4, .greyblend = 128});
    textures->load(3, 0u, {.brightness = 255});
    textures->load(4, 0u, {.greyblend = 64, .brightness = 64});
    // Texture id -1, or an id with no description, returns the colour unchanged.
    EXPECT_EQ(0x102030u, g->textureblend(-1, 74, 0x102030));
    EXPECT_EQ(0x102030u, g->textureblend(99, 74, 0x102030)) << "no description";
    // Half way to 2L = 0x64 per channel: (c * 128 + 100 * 128) >> 8.
    EXPECT_EQ(uint32_t((0x10 + 100) / 2 << 16 | (0x20 + 100) / 2 << 8 | (0x30 + 100) / 2),
              g->textureblend(1, 50, 0x102030));
    // A lightness above 127 makes the grey target 255, and so does a negative one, which is
    // compared as unsigned. Each channel then ends halfway to white.
    EXPECT_EQ(uint32_t((0x10 + 255) / 2 << 16 | (0x20 + 255) / 2 << 8 | (0x30 + 255) / 2),
              g->textureblend(1, 128, 0x102030)) << "L above 127: white";
    EXPECT_EQ(uint32_t((0x10 + 255) / 2 << 16 | (0x20 + 255) / 2 << 8 | (0x30 + 255) / 2),
              g->textureblend(1, -3, 0x102030)) << "negative L compares unsigned";
    EXPECT_EQ(0x102030u, g->textureblend(2, 50, 0x102030)) << "type 4 keeps its colour";
    // Brightness b multiplies each channel by 256 + b and shifts right by 8, saturating. With b =
    // 255, 0x20 * 511 >> 8 gives 0x3F, and 0x30 gives 0x5F.
    EXPECT_EQ(0xFF3F5Fu, g->textureblend(3, 74, 0xC02030)) << "0xC0 * 511 saturates at 0xFFFF";
    // Texture 4 first moves a quarter of the way toward 2L = 0x40. Its brightness of 64 then
    // scales each channel by 320 >> 8.
    const uint32_t r = (0x40 * 192 + 0x40 * 64) >> 8, gr = (0x80 * 192 + 0x40 * 64) >> 8;
    EXPECT_EQ((r * 320 >> 8) << 16 | (gr * 320 >> 8) << 8 | (r * 320 >> 8), g->textureblend(4, 32, 0x408040));
}

TEST_F(tilebuild, SunlightColourLevelsAndLimits) {
    flat(1, 1);
    // The sun points straight down in full white, so the level depends only on the normal's y.
    rendercontext& c = *textures->context;
    c.sundirection[0] = 0.0f;
    c.sundirection[1] = -1.0f;
    c.sundirection[2] = 0.0f;
    c.suncolour[0] = c.suncolour[1] = c.suncolour[2] = 255;
    const float4 facing(0, -1, 0, 1), across(1, 0, 0, 1), away(0, 1, 0, 1);
    EXPECT_EQ(0xFFFCFCFCu, ground::sunlightcolour(facing, 0xFFFFFF));  // level 474
    // A normal across the sun has dot 0, which gives level 1.15234375 * 256 = 295. Each channel is
    // kept between 4 and 252, so white caps at 0xFC and black rises to 0x04.
    EXPECT_EQ(0xFFFCFCFCu, ground::sunlightcolour(across, 0xFFFFFF));  // level 295: 292 -> 252
    EXPECT_EQ(0xFF040404u, ground::sunlightcolour(across, 0x000000));
    EXPECT_EQ(0xFF040492u, ground::sunlightcolour(across, 0x000080));  // 127 * 295 >> 8 = 146
    // Facing away: (1.2 * -1 + 1.15234375) * 256 = -12: every channel 4.
    EXPECT_EQ(0xFF040404u, ground::sunlightcolour(away, 0xFFFFFF));
    c.suncolour[0] = 128;  // red
    EXPECT_EQ(0xFF92FCFCu, ground::sunlightcolour(across, 0xFFFFFF));  // (255 * 128 >> 8) * 295 >> 8
}

// Each refused call must leave the tile at (1, 1), the allocation total and the empty scratch as
// they were.
TEST_F(tilebuild, RefusalsChangeNothing) {
    flat(2, 2);
    tiledata good;
    good.triangle({{0, 0}, {128, 0}, {128, 128}});
    complexground& first = build(1, 1, good);
    const int32_t total = totalallocated;
    struct row {
        const char* name;
        int32_t x, z;
        tiledata d;
        bool (*raises)(const std::function<void()>&);
    };
    std::vector<row> rows;
    // x 2 lies past the 2 x 2 ground, and z -1 is negative.
    rows.push_back({"outside", 2, 0, good, raises<ArrayIndexOutOfBoundsException>});
    rows.push_back({"negative", 0, -1, good, raises<ArrayIndexOutOfBoundsException>});
    tiledata d = good;
    d.zs.clear();
    rows.push_back({"zs null", 1, 1, d, raises<NullPointerException>});
    d = good;
    d.colours.clear();
    rows.push_back({"colours null", 1, 1, d, raises<NullPointerException>});
    d = good;
    d.textures.clear();
    rows.push_back({"textures null", 1, 1, d, raises<NullPointerException>});
    d = good;
    d.mapcolours = {1, 2};
    rows.push_back({"short map colours", 1, 1, d, raises<ArrayIndexOutOfBoundsException>});
    d = good;
    d.ys = {1};
    rows.push_back({"short ys", 1, 1, d, raises<ArrayIndexOutOfBoundsException>});
    d = good;
    d.xs.push_back(5);
    d.zs.push_back(5);
    d.colours.push_back(5);
    d.textures.push_back(5);
    // Adding one value to each array gives four corners, which is not a whole triangle.
    rows.push_back({"not a multiple of 3", 1, 1, d, raises<IllegalArgumentException>});
    d = tiledata();
    // 86 triangles are refused on count alone. The 85 triangles below each have three distinct
    // inner points: 255 welded vertices plus 4 corners make 259, over 256.
    for (int i = 0; i < 86; ++i) d.triangle({{i, 1}, {i, 2}, {i, 3}});
    rows.push_back({"86 triangles", 1, 1, d, raises<IllegalArgumentException>});
    d = tiledata();
    for (int i = 0; i < 85; ++i) d.triangle({{i + 1, 1}, {i + 1, 2}, {i + 1, 3}});
    rows.push_back({"259 vertices", 1, 1, d, raises<IllegalArgumentException>});
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(r.raises([&] { g->addcomplextile(r.x, r.z, r.d.java(), 0, 0, false); }));
        EXPECT_TRUE(scratchempty());
        EXPECT_EQ(&first, g->tileat(1, 1));
        EXPECT_EQ(total, totalallocated);
    }
    // 85 triangles over 253 vertices is the most that fits.
    d = tiledata();
    // 84 such triangles give 252 inner vertices. The last triangle uses only corners and adds
    // none, for exactly 256.
    for (int i = 0; i < 84; ++i) d.triangle({{i + 1, 1}, {i + 1, 2}, {i + 1, 3}});
    d.triangle({{0, 0}, {128, 0}, {128, 128}});
    EXPECT_EQ(256u, build(0, 0, d).vertices.count<16>());
    g->addcomplextile(0, 1, tiledata().java(), 0, 0, true);  // xs null: nothing
    EXPECT_EQ(nullptr, g->tileat(0, 1));
}

// Building into the same slot twice replaces the first tile, so the live count rises by one, not
// two.
TEST_F(tilebuild, ARebuiltSlotDeletesTheOldTileOnce) {
    flat(1, 1);
    tiledata d;
    d.triangle({{0, 0}, {128, 0}, {128, 128}});
    build(0, 0, d);
    build(0, 0, d);
    EXPECT_EQ(startingtiles + 1, livetiles);
}

// An arena that cannot grow: the build fails with the memory manager's
// exception and leaves the slot and the scratch as they were.
TEST_F(tilebuild, OutOfMemoryLeavesTheSlotAndEmptiesTheScratch) {
    // The arena is fixed at 4096 bytes. The failed build must leave slot (0, 0) empty and the
    // scratch cleared.
    arenawithoutgrowth(4096);
    flat(1, 1);
    tiledata d;
    for (int i = 0; i < 85; ++i) d.triangle({{i + 1, 1}, {i + 1, 2}, {i + 1, 3}});
    EXPECT_TRUE(throwsnative<OutOfMemory>([&] { g->addcomplextile(0, 0, d.java(), 0, 0, true); }));
    EXPECT_TRUE(scratchempty());
    EXPECT_EQ(nullptr, g->tileat(0, 0));
}

}  // namespace
