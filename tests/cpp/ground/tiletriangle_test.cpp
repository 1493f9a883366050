// The tile-triangle members one by one: which setup each calls and the
// record it hands over, seen through spy tables, against values worked by
// hand (corner colours, point-light terms, the mapping order, fog and
// translucency choices, the height-blend values).
#include <array>

#include "rastel/canvas/texturecache/texturecache.h"
#include "support/nativethrow.h"
#include "tilespy.h"

using namespace rastel;
using groundtest::captured;
using groundtest::tiledata;

namespace {

constexpr int16_t texa = 11, texb = 12, texc = 13;
// Running texture-id and texture-scale positions of the one triangle of
// each kind in `fivekinds`.
constexpr int32_t idposition[5] = {0, 3, 6, 7, 8};
constexpr int32_t scaleposition[5] = {0, 3, 3, 4, 4};
constexpr uint32_t cornercolour = 0x00406080;
// cornercolour lit by the sun across a normal of x 0 (level 295): each
// channel ((c x 255) >> 8) x 295 >> 8 = R 72, G 109, B 146.
constexpr uint32_t sunlitcorner = 0xFF486D92;

// 8.8 words B, G, R, A of a colour.
std::array<uint16_t, 4> words(uint32_t colour) {
    return {uint16_t((colour & 0xFF) << 8), uint16_t(((colour >> 8) & 0xFF) << 8),
            uint16_t(((colour >> 16) & 0xFF) << 8), uint16_t((colour >> 24) << 8)};
}
std::array<uint16_t, 4> words(const u16x8& w) { return {w.word[0], w.word[1], w.word[2], w.word[3]}; }

class tiletriangles : public groundtest::tiledrawfixture {
protected:
    void SetUp() override {
        tiledrawfixture::SetUp();
        textures->load(texa, 0xFF102030u);
        textures->load(texb, 0xFF405060u);
        textures->load(texc, 0xFF708090u);
        flat(1, 1);
        tile = &build(0, 0, fivekinds());
        for (int i = 0; i < 15; ++i) tile->cornercolours.as<uint32_t>()[i] = cornercolour;
        // One front-facing screen triangle over the vertices of every triangle.
        place(0.3f, 0.3f, 0.3f);
    }

    // One triangle of each kind over the tile-local corners (0, 0), (128,
    // 0), (64, 32): vertices 0, 1 and 4.
    static tiledata fivekinds() {
        tiledata d;
        auto add = [&](std::array<int32_t, 3> ids, int32_t size) {
            const int32_t xs[3] = {0, 128, 64}, zs[3] = {0, 0, 32};
            for (int k = 0; k < 3; ++k) {
                d.xs.push_back(xs[k]);
                d.zs.push_back(zs[k]);
                d.colours.push_back(0x1234);
                d.textures.push_back(ids[k]);
                d.texturesizes.push_back(size);
            }
        };
        add({texa, texb, texc}, 256);  // triplescaled
        add({texa, texb, texc}, 128);  // triple
        add({texa, texa, texa}, 64);   // singlescaled
        add({texa, texa, texa}, 128);  // single
        add({-1, -1, -1}, 128);        // untextured
        return d;
    }

    void place(float za, float zb, float zc) {
        state->screenvertices[0] = float4(10.0f, 10.0f, za, za);
        state->screenvertices[1] = float4(10.0f, 40.0f, zb, zb);
        state->screenvertices[4] = float4(40.0f, 10.0f, zc, zc);
    }

    tiletriangle triangleof(tilekind kind, uint8_t lightclass = lightcrosses) const {
        tiletriangle t{};
        t.index = kind;
        t.textureposition = idposition[kind];
        t.scaleposition = scaleposition[kind];
        std::memcpy(t.corners, tile->triangles.as<uint8_t>() + 3 * kind, 3);
        t.lightclass = lightclass;
        if (kind != kinduntextured) t.mapping = tile->mappings.as<tilemapping>()[kind];
        return t;
    }
    void draw(tilekind kind, bool heightblend, const tiletriangle& t) {
        const tilemode mode{kind, heightblend};
        (tile->*choosetiletriangle(mode))(*state, *g, 0, 0, t, groundtest::spyfamily.of(mode));
    }
    void draw(tilekind kind, bool heightblend) { draw(kind, heightblend, triangleof(kind)); }

    uint8_t mostrecentslot() { return textures->cache().slotorder.tail; }
    uint8_t slotof(int16_t id) { return textures->cache().slotbyid[static_cast<uint16_t>(id)]; }
    const uint32_t* texelsof(int16_t id) { return textures->cache().gettexture(id)->texels; }

    groundtest::spytables spies;
    complexground* tile = nullptr;
};

TEST_F(tiletriangles, TheTileIsBuiltAsTheTestsAssume) {
    for (int k = 0; k < 5; ++k) EXPECT_EQ(1, tile->kindcounts[k]) << k;
    const uint8_t* triple = tile->triangles.as<uint8_t>();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(0, triple[3 * k]);
        EXPECT_EQ(1, triple[3 * k + 1]);
        EXPECT_EQ(4, triple[3 * k + 2]);
    }
    EXPECT_EQ(8u, tile->textureids.count<2>());
    EXPECT_EQ(4u, tile->texturescales.count<sizeof(texturescale)>());
    EXPECT_EQ(sunlitcorner, ground::sunlightcolour(float4(0, 0, 0, 1), cornercolour));
}

// Rejected before anything else: no setup, no texture lookup (the cache's
// use order stays), no height-blend value written.
TEST_F(tiletriangles, RejectedTrianglesTouchNothing) {
    struct row {
        const char* what;
        float4 a, b, c;
    } rows[] = {
        {"facing away", float4(10, 10, 0.3f, 0.3f), float4(40, 10, 0.3f, 0.3f), float4(10, 40, 0.3f, 0.3f)},
        {"right of the viewport", float4(70, 10, 0.3f, 0.3f), float4(70, 40, 0.3f, 0.3f), float4(99, 10, 0.3f, 0.3f)},
        {"a corner at the near depth", float4(10, 10, 0.0f, 0.0f), float4(10, 40, 0.3f, 0.3f),
         float4(40, 10, 0.3f, 0.3f)},
    };
    context().heightblendoffset = 5.0f;
    context().heightblendscale = 3.0f;
    for (const row& r : rows)
        for (bool heightblend : {false, true})
            for (tilekind kind : {kindtriplescaled, kindsingle, kinduntextured}) {
                SCOPED_TRACE(std::string(r.what) + (heightblend ? " heightblend" : "") + " kind " + std::to_string(kind));
                state->screenvertices[0] = r.a;
                state->screenvertices[1] = r.b;
                state->screenvertices[4] = r.c;
                const uint8_t before = mostrecentslot();
                draw(kind, heightblend);
                EXPECT_TRUE(captured.empty());
                EXPECT_EQ(before, mostrecentslot());
                EXPECT_EQ(5.0f, context().heightblendoffset);
                EXPECT_EQ(3.0f, context().heightblendscale);
                EXPECT_EQ(7.0f, heightblendcolourvector.x);
            }
}

// Each textured kind: its textures by the running id position, the mapping
// read corner c first, its scales by the running scale position, the
// shadow square and its shift, and the entry for them.
TEST_F(tiletriangles, TexturedRecords) {
    texturescale* scales = tile->texturescales.as<texturescale>();
    for (int i = 0; i < 4; ++i) scales[i] = {1.5f + i, 2.0f + 2 * i, 3.0f + 2 * i};
    tile->shadowstrip = arena->allocatearray<1, 1>(16 * 256 + 1);
    tile->shadowcolumn = 20;
    for (bool shadow : {false, true}) {
        tile->tileshadow = shadow ? tile->shadowstrip.as<uint8_t>() + 20 : nullptr;
        tile->tileshadowshift = 5;
        for (tilekind kind : {kindtriplescaled, kindtriple, kindsinglescaled, kindsingle}) {
            SCOPED_TRACE(std::string(shadow ? "shadow " : "") + "kind " + std::to_string(kind));
            captured.clear();
            tiletriangle t = triangleof(kind);
            t.mapping = {{1, 2, 3}, {4, 5, 6}};
            draw(kind, false, t);
            ASSERT_EQ(1u, captured.size());
            const auto& c = captured[0];
            EXPECT_FALSE(c.gouraud);
            EXPECT_EQ(kind, c.kind);
            EXPECT_FALSE(c.heightblend);
            EXPECT_FALSE(c.fog);
            EXPECT_EQ(shadow, c.shadow);
            EXPECT_FALSE(c.translucent);
            const trianglerecord& r = c.record;
            const float coords[3][2] = {{3, 6}, {2, 5}, {1, 4}};  // a, b, c
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(coords[k][0], r.texcoords[k].lane[0]);
                EXPECT_EQ(coords[k][1], r.texcoords[k].lane[1]);
                EXPECT_EQ(coords[k][0], r.texcoords[k].lane[2]);
                EXPECT_EQ(coords[k][1], r.texcoords[k].lane[3]);
                EXPECT_EQ(words(sunlitcorner), words(r.colours[k]));
                for (int w = 4; w < 8; ++w) EXPECT_EQ(0, r.colours[k].word[w]);
                for (int lane = 0; lane < 4; ++lane)
                    EXPECT_EQ(state->screenvertices[k == 0 ? 0 : k == 1 ? 1 : 4][lane], r.vertices[k].lane[lane]);
            }
            EXPECT_EQ(texelsof(texa), r.texels);
            if (kind <= kindtriple) {
                EXPECT_EQ(texelsof(texb), r.texels2);
                EXPECT_EQ(texelsof(texc), r.texels3);
            }
            for (int i = 0; i < texturescalesper(kind); ++i) {
                const texturescale& s = scales[scaleposition[kind] + i];
                const float expectscale[4] = {s.scale, s.scale, s.scale, s.scale};
                const float expectoffset[4] = {s.offsetu, s.offsetv, s.offsetu, s.offsetv};
                for (int lane = 0; lane < 4; ++lane) {
                    EXPECT_EQ(expectscale[lane], r.mapscales[i].lane[lane]);
                    EXPECT_EQ(expectoffset[lane], r.mapoffsets[i].lane[lane]);
                }
            }
            EXPECT_EQ(shadow ? tile->tileshadow : nullptr, r.shadowmap);
            EXPECT_EQ(5u, r.shadowmapping.lane[0]);
            EXPECT_EQ(0u, r.shadowmapping.lane[1] | r.shadowmapping.lane[2] | r.shadowmapping.lane[3]);
        }
    }
}

// A missing texture, however it is missing, gives the Gouraud entry in the
// sun-lit corner colours.
TEST_F(tiletriangles, MissingTexturesFallBackToGouraudInLitColours) {
    struct row {
        const char* what;
        tilekind kind;
        int position;  // of the id replaced, from the triangle's first
        int16_t id;
        bool cache;
    } rows[] = {
        {"second of three -1", kindtriple, 1, -1, true},
        {"third of three not supplied", kindtriplescaled, 2, 99, true},
        {"the one id -1", kindsingle, 0, -1, true},
        {"the one id not supplied", kindsinglescaled, 0, 98, true},
        {"no texture cache", kindtriple, 0, texa, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        captured.clear();
        int16_t* ids = tile->textureids.as<int16_t>() + idposition[r.kind];
        const int16_t saved = ids[r.position];
        ids[r.position] = r.id;
        texturecache* cache = context().textures;
        if (!r.cache) context().textures = nullptr;
        draw(r.kind, false);
        context().textures = cache;
        ids[r.position] = saved;
        ASSERT_EQ(1u, captured.size());
        EXPECT_TRUE(captured[0].gouraud);
        EXPECT_FALSE(captured[0].fog);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(words(sunlitcorner), words(captured[0].record.colours[k]));
    }
}

// Every id of three is looked up, also after one is missing.
TEST_F(tiletriangles, LookupsOfEveryId) {
    int16_t* ids = tile->textureids.as<int16_t>() + idposition[kindtriple];
    ids[0] = 97;  // missing first
    draw(kindtriple, false);
    EXPECT_EQ(slotof(texc), mostrecentslot()) << "the third id was looked up";
}

TEST_F(tiletriangles, Translucency) {
    struct texture {
        int16_t id;
        uint8_t type;
    } types[] = {{21, 4}, {22, 8}, {23, 9}, {24, 5}, {25, 0}};
    for (const texture& t : types) {
        texturedescription d;
        d.type = t.type;
        textures->load(t.id, 0xFF808080u, d);
    }
    for (tilekind kind : {kindsinglescaled, kindsingle})
        for (uint32_t flags : {0u, groundtranslucenttypes})
            for (const texture& t : types)
                for (bool heightblend : {false, true}) {
                    SCOPED_TRACE("kind " + std::to_string(kind) + " flags " + std::to_string(flags) + " type " +
                                 std::to_string(t.type) + (heightblend ? " heightblend" : ""));
                    captured.clear();
                    g->flags = flags;
                    tile->textureids.as<int16_t>()[idposition[kind]] = t.id;
                    draw(kind, heightblend);
                    const bool translucent = flags != 0 && t.type != 5 && t.type != 0 && !heightblend;
                    ASSERT_EQ(1u, captured.size());
                    EXPECT_FALSE(captured[0].gouraud);
                    EXPECT_EQ(translucent, captured[0].translucent);
                    if (translucent) {
                        EXPECT_EQ(155u * 65537u, captured[0].record.constalpha);
                    }
                }
}

// Corners on the tile's grid corners take that corner's normal whole; any
// other point the mix along x, then z. Sun along +x: the level follows the
// normal's x (N00 -0.5, N10 0.25, N11 0.5, N01 -0.25).
TEST_F(tiletriangles, CornerNormals) {
    float4* n = g->normals.as<float4>();
    n[g->vertexindex(0, 0)] = float4(-0.5f, 0, 0, 1);
    n[g->vertexindex(1, 0)] = float4(0.25f, 0, 0, 1);
    n[g->vertexindex(1, 1)] = float4(0.5f, 0, 0, 1);
    n[g->vertexindex(0, 1)] = float4(-0.25f, 0, 0, 1);
    // At (64, 32): P = -0.5 + 0.75 x 0.5 = -0.125, Q = -0.25 + 0.75 x 0.5 =
    // 0.125, N = P + 0.25 x 0.25 = -0.0625 (all exact).
    const uint32_t expected[3] = {ground::sunlightcolour(float4(-0.5f, 0, 0, 1), cornercolour),
                                  ground::sunlightcolour(float4(0.25f, 0, 0, 1), cornercolour),
                                  ground::sunlightcolour(float4(-0.0625f, 0, 0, 1), cornercolour)};
    // The corners' levels differ from those of the other grid corners.
    EXPECT_NE(expected[1], ground::sunlightcolour(float4(-0.25f, 0, 0, 1), cornercolour));
    EXPECT_NE(expected[1], ground::sunlightcolour(float4(0.5f, 0, 0, 1), cornercolour));
    for (bool heightblend : {false, true})
        for (tilekind kind : {kindtriple, kinduntextured}) {
            captured.clear();
            draw(kind, heightblend);
            ASSERT_EQ(1u, captured.size());
            for (int k = 0; k < 3; ++k) EXPECT_EQ(words(expected[k]), words(captured[0].record.colours[k])) << k;
        }
}

// Lights on a record of one tile, worked by hand at the corners (0, 0),
// (128, 0), (64, 32) of the sun-lit colour R 72, G 109, B 146:
//   light 0: class 1, intensity 256, R 255 G 128 B 0, strengths 256 at
//     (x0, z0), 128 at (x0 + 128, z0), 0 on the far z edge: s = 256, 128,
//     144 at the three corners (at (64, 32): p = -64 + 256 = 192, q = 0,
//     i = -48 + 192 = 144), so R += 71, 35, 40 and G += 54, 27, 30;
//   light 1: class 2, intensity 128, B 255, strength 256 everywhere:
//     s = 128, B += (255 x 128 x 146) >> 16 = 72;
//   light 2: class 1, intensity 0: nothing.
TEST_F(tiletriangles, PointLights) {
    tile->tilelights = arena->allocatearray<sizeof(tilelightrecord), alignof(tilelightrecord)>(2);
    tile->lightindex = 1;
    tilelightrecord& r = tile->tilelights.as<tilelightrecord>()[1];
    std::memset(&r, 0, sizeof r);
    r.count = 3;
    lightnode* nodes = g->lightnodes;
    const uint16_t strengths[3][4] = {{256, 0, 0, 128}, {256, 256, 256, 256}, {256, 256, 256, 256}};
    const uint32_t colours[3] = {0x00FF8000, 0x000000FF, 0x00FFFFFF};
    const uint16_t intensities[3] = {256, 128, 0};
    const uint8_t masks[3] = {1, 2, 1};
    for (int j = 0; j < 3; ++j) {
        r.nodes[j] = &nodes[j];
        nodes[j].intensity = intensities[j];
        nodes[j].colour = colours[j];
        r.masks[j] = masks[j];
        for (int corner = 0; corner < 4; ++corner) r.strength[corner][j] = strengths[j][corner];
    }
    struct row {
        uint8_t lightclass;
        uint32_t corner;
        uint32_t expected[3];
    } rows[] = {
        {1, cornercolour, {0xFF8FA392, 0xFF6B8892, 0xFF708B92}},
        {4, cornercolour, {0xFF8FA392, 0xFF6B8892, 0xFF708B92}},
        {2, cornercolour, {0xFF8FA3DA, 0xFF6B88DA, 0xFF708BDA}},
        // Sun-lit 252 everywhere; the lights would take it past 255.
        {2, 0x00FFFFFF, {0xFFFCFCFC, 0xFFFCFCFC, 0xFFFCFCFC}},
    };
    for (const row& w : rows) {
        SCOPED_TRACE("class " + std::to_string(w.lightclass));
        for (int i = 0; i < 15; ++i) tile->cornercolours.as<uint32_t>()[i] = w.corner;
        for (tilekind kind : {kindsingle, kinduntextured}) {
            captured.clear();
            draw(kind, false, triangleof(kind, w.lightclass));
            ASSERT_EQ(1u, captured.size());
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(words(w.expected[k]), words(captured[0].record.colours[k])) << "corner " << k;
        }
    }
    // Height blend ignores the lights; a tile without a record has none.
    for (int i = 0; i < 15; ++i) tile->cornercolours.as<uint32_t>()[i] = cornercolour;
    captured.clear();
    draw(kinduntextured, true, triangleof(kinduntextured, 2));
    tile->tilelights.release();
    draw(kinduntextured, false, triangleof(kinduntextured, 2));
    ASSERT_EQ(2u, captured.size());
    for (const auto& c : captured)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(words(sunlitcorner), words(c.record.colours[k]));
}

TEST_F(tiletriangles, FogNeedsOneDepthPastFogstart) {
    struct row {
        float fogdistance, za, zb, zc;
        bool fog;
    } rows[] = {
        {255.0f, 0.3f, 0.3f, 0.3f, false},
        {255.0f, 0.3f, 0.3f, 0.5f, false},  // at fogstart, not past it
        {255.0f, 0.3f, 0.6f, 0.3f, true},
        {255.0f, 0.6f, 0.6f, 0.6f, true},
        {0.0f, 0.6f, 0.6f, 0.6f, false},
        {-1.0f, 0.6f, 0.6f, 0.6f, false},
    };
    for (const row& r : rows)
        for (tilekind kind : {kindtriple, kindsingle, kinduntextured})
            for (bool heightblend : {false, true}) {
                SCOPED_TRACE(std::to_string(r.fogdistance) + " " + std::to_string(r.zb) + " kind " +
                             std::to_string(kind));
                captured.clear();
                context().fogdistance = r.fogdistance;
                place(r.za, r.zb, r.zc);
                draw(kind, heightblend);
                ASSERT_EQ(1u, captured.size());
                EXPECT_EQ(r.fog, captured[0].fog);
                EXPECT_EQ(heightblend, captured[0].heightblend);
            }
}

// The height-blend members write the shared values before any setup, the
// Gouraud fallback included; factors from each corner's world height / 2048.
TEST_F(tiletriangles, HeightBlendValues) {
    float4* v = tile->vertices.as<float4>();
    v[0].y = -100.0f;
    v[1].y = 1024.0f;
    v[4].y = 4096.0f;
    for (tilekind kind : {kindtriplescaled, kindsingle, kinduntextured}) {
        SCOPED_TRACE(kind);
        captured.clear();
        context().heightblendoffset = 5.0f;
        context().heightblendscale = 3.0f;
        heightblendcolourvector = float4(7, 7, 7, 7);
        draw(kind, true);
        EXPECT_EQ(0.0f, context().heightblendoffset);
        EXPECT_EQ(1.0f / 2048.0f, context().heightblendscale);
        const float4& hb = heightblendcolourvector;
        EXPECT_TRUE(hb.x == 1.0f && hb.y == 0.0f && hb.z == 0.0f && hb.w == 1.0f);
        ASSERT_EQ(1u, captured.size());
        EXPECT_EQ(kind == kinduntextured, captured[0].gouraud);
        const trianglerecord& r = captured[0].record;
        const float colour[4] = {1, 0, 0, 1}, factors[3] = {0.0f, 0.5f, 1.0f};
        for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(colour[lane], r.blendcolour.lane[lane]);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(factors[k], r.blendfactors.lane[k]);
    }
}

TEST_F(tiletriangles, NoNormalsRaiseAfterTheLookups) {
    g->normals.release();
    for (tilekind kind : {kindsingle, kinduntextured}) {
        textures->cache().gettexture(texc);
        EXPECT_TRUE(throwsnative<NullPointerException>([&] { draw(kind, false); }));
        EXPECT_EQ(kind == kindsingle ? slotof(texa) : slotof(texc), mostrecentslot());
    }
    EXPECT_TRUE(captured.empty());
}

}  // namespace
