// The ground triangle setups: all 40 members against the scalar reference
// (setup and ground pixel rule) on seeded random triangles; the records a
// setup hands its filler, seen through a spy filler; the scaled mappings'
// texel choice worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rastel/ground/groundtriangle.h"
#include "tests/cpp/raster/rasterfixture.h"

using namespace rastel;

namespace {

// Indexes the names by the mapping's integer value, so it relies on the four mappings being 0 to 3
// in this order.
const char* mapname(mapping m) {
    const char* names[] = {"single", "triple", "singlescaled", "triplescaled"};
    return names[static_cast<int>(m)];
}

// Builds a fresh distribution on each call and draws one float from [lo, hi) using the shared
// engine, so the order of calls fixes every value that follows.
float uniform(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

}  // namespace

// Walks 4 mappings × 16 flag groups and drops the groups no setup exists for. Each remaining
// member draws 2 rounds of 150 random triangles, both through its chosen setup and through the
// scalar reference. After each round the two target images must match.
TEST(GroundTriangles, EveryMemberMatchesTheReference) {
    std::mt19937 rng(4105);
    rastertest::guardedtexture t0(rng, false), t1(rng, true), t2(rng, true);
    // A shadow strip of 16 rows 256 bytes apart plus one byte, the size shadowshift 3 calls for
    // (128 >> 3 = 16 rows), filled with random bytes.
    std::vector<uint8_t> strip(16 * 256 + 1);
    for (uint8_t& b : strip) b = static_cast<uint8_t>(rng());
    // Values put into one vertex component now and then, so that setups and reference must agree
    // on non-finite, huge, zero and half-pixel input as well.
    const float wild[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 3e9f, -3e9f, 0.0f, -0.5f, 70000.0f};
    int members = 0;
    for (int m = 0; m < 4; ++m)
        for (int group = 0; group < 16; ++group) {
            mapping map = static_cast<mapping>(m);
            // The group index bits give the flags: bit 0 fog, bit 1 height blend, bit 2 shadow
            // map, bit 3 translucent.
            bool fog = group & 1, heightblend = group & 2, shadow = group & 4, translucent = group & 8;
            bool onetexture = map == mapping::single || map == mapping::singlescaled;
            // Translucent only comes with one texture and no height blend. That leaves 4 maps × 8
            // opaque groups = 32, plus 2 maps × 4 translucent groups (fog × shadow) = 8.
            if (translucent && (!onetexture || heightblend)) continue;
            std::string name = std::string("drawgroundtriangle<") + mapname(map) + (fog ? ",fog" : ",nofog") +
                               (heightblend ? ",heightblend" : ",noheightblend") +
                               (shadow ? ",shadowmap" : ",noshadowmap") + (translucent ? ",constalpha>" : ",opaque>");
            SCOPED_TRACE(name);
            // The setup is chosen at run time from the same flags the reference mode is built
            // from.
            trianglesetup setup = choosegroundtriangle(map, fog, heightblend, shadow, translucent);
            rasterref::mode mode;
            mode.what = rasterref::shade::ground;
            mode.map = static_cast<rasterref::groundmap>(m);
            mode.fog = fog;
            mode.heightblend = heightblend;
            // The reference walks a secondary colour whenever fog or height blend supplies one.
            mode.secondary = fog || heightblend;
            mode.shadow = shadow;
            mode.constalpha = translucent;
            // Each round gets a fresh familyround, which supplies the target, the reference
            // rasteriser and the triangle maker that are compared at the round's end.
            for (int round = 0; round < 2; ++round) {
                rastertest::familyround r(rng, true, true);
                for (int n = 0; n < 150; ++n) {
                    rasterref::triangle t = r.maker.make();
                    t.texels = t0.texels;
                    t.texels2 = t1.texels;
                    t.texels3 = t2.texels;
                    t.shadowmap = strip.data();
                    t.shadowshift = 3;
                    // The alpha byte goes into both 16-bit halves, so 155 gives 0x009B009B.
                    t.constalpha = static_cast<uint32_t>(rng() % 256) * 0x00010001u;
                    for (int i = 0; i < 3; ++i)
                        for (int k = 0; k < 2; ++k) {
                            t.scale[i][k] = uniform(rng, -3.0f, 3.0f);
                            t.offset[i][k] = uniform(rng, -200.0f, 200.0f);
                        }
                    // Triangles 0, 10, …, 140 of each round get a wild value in a random vertex at
                    // component 0, 1 or 2.
                    if (n % 10 == 0) t.v[rng() % 3][rng() % 3] = wild[rng() % std::size(wild)];
                    // The setup takes the record form of the same triangle the reference draws
                    // next. Both draw before the round's single comparison.
                    setup(rastertest::torecord(t));
                    r.reference.draw(t, mode);
                }
                ASSERT_TRUE(r.target.matches()) << "round " << round;
            }
            ++members;
        }
    // Checks that the skip rule above left exactly the 40 members a setup exists for.
    EXPECT_EQ(members, 40);
}

namespace {

// The spy filler: keeps the record of each half with rows as a filler takes
// it up (rows: that half's) and advances the row as a filler does.
std::vector<spanrecord> calls;
// Counts every spy call. The vector above it keeps one record per half that had rows, and both are
// cleared by each case before its draw.
int fillercalls;
// Records the upper half, then calls lower.begin to switch the record over to the lower half and
// records that. The row has to be advanced by the upper half's rows first, because the lower half
// starts where the upper one ended. A half with no rows is not recorded.
void spy(spanrecord& s) {
    ++fillercalls;
    auto walk = [&s](int32_t rows) {
        if (rows > 0) {
            calls.push_back(s);
            calls.back().rows = rows;
        }
        s.row += rows;
    };
    walk(s.rows);
    if (s.lower.rows > 0) {
        s.lower.begin(s);
        walk(s.lower.rows);
    }
}

// Vertex i gets colour words 0x1000 × (i + 1) + k, so vertex 0 holds 0x1000 to 0x1003 and the
// copied colours show which vertex they came from. It also gets texture coordinates (i, 10 i) and
// depth z in lanes 2 and 3.
trianglerecord spyrecord(const float (&y)[3], const float (&x)[3], float z = 0.5f) {
    trianglerecord t;
    std::memset(&t, 0, sizeof t);
    for (int i = 0; i < 3; ++i) {
        t.vertices[i] = {{x[i], y[i], z, z}};
        for (int k = 0; k < 4; ++k) t.colours[i].word[k] = static_cast<uint16_t>(0x1000 * (i + 1) + k);
        t.texcoords[i] = {{float(i), float(10 * i), float(i), float(10 * i)}};
    }
    return t;
}

// Sets the global viewport to x 0, width 64 and depth range 0 to 1 at the given y and height.
// Nothing is restored when it goes out of scope.
struct viewportguard {
    explicit viewportguard(int32_t y, int32_t height) { viewport = {0, y, 64, height, 0.0f, 1.0f}; }
};

}  // namespace

// Vertex order, rows and halves as the filler sees them (the triple setup:
// its weights name the vertex each side started from).
TEST(GroundTriangles, HalvesHandedToTheFiller) {
    // The halves list gives (first row, rows) for each recorded half. An empty list means the
    // setup never calls its filler.
    struct rowcase {
        const char* what;
        float y[3], x[3];
        int32_t vy;
        std::vector<std::pair<int32_t, int32_t>> halves;   // row, rows per call
    } cases[] = {
        {"equal y: vertex 1 on top, flat top", {5, 5, 9}, {10, 20, 15}, 0, {{5, 4}}},
        {"one row", {10.2f, 10.7f, 10.9f}, {1, 9, 5}, 0, {}},
        {"-0.5 and 0.5 are both row 0", {-0.5f, 0.5f, 3}, {1, 9, 5}, 0, {{0, 3}}},
        {"flat bottom", {0, 4, 4}, {5, 1, 9}, 0, {{0, 4}}},
        {"two halves", {0, 3, 7}, {5, 1, 9}, 0, {{0, 3}, {3, 4}}},
        {"wholly above", {-9, -7, -2}, {5, 1, 9}, 0, {}},
        {"wholly below", {50, 52, 60}, {5, 1, 9}, 0, {}},
        {"middle above the viewport", {0, 5, 20}, {10, 0, 20}, 10, {{10, 10}}},
        {"cut at the bottom", {0, 3, 70}, {5, 1, 9}, 0, {{0, 3}, {3, 37}}},
    };
    // Every case uses a viewport 40 rows tall. For example, "cut at the bottom" (y 0, 3, 70) gives
    // halves of 3 and 40 − 3 = 37 rows.
    for (const rowcase& c : cases) {
        viewportguard v(c.vy, 40);
        calls.clear();
        fillercalls = 0;
        trianglerecord t = spyrecord(c.y, c.x);
        // The triple setup with every flag off and the spy as its filler, so the weights show
        // which vertex each side started from.
        groundsetup<mapping::triple, false, false, false, alphamode::opaque, &spy>(t);
        // Both halves go in one call. A triangle with no rows inside the viewport produces no call
        // at all.
        EXPECT_EQ(fillercalls, c.halves.empty() ? 0 : 1) << c.what;   // both halves in one call
        ASSERT_EQ(calls.size(), c.halves.size()) << c.what;
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].row, c.halves[i].first) << c.what;
            EXPECT_EQ(calls[i].rows, c.halves[i].second) << c.what;
        }
    }
    // Flat top (5, 5, 9): vertex 0 is the middle (left, x 10), vertex 1 the
    // top (right, x 20); their weights (65535, 0) and (0, 65535).
    calls.clear();
    // A new guard set up with the same viewport, since the global is only ever reassigned.
    viewportguard v(0, 40);
    groundsetup<mapping::triple, false, false, false, alphamode::opaque, &spy>(spyrecord({5, 5, 9}, {10, 20, 15}));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].edges.lane[0], 10.0f);
    EXPECT_EQ(calls[0].edges.lane[2], 20.0f);
    EXPECT_EQ(calls[0].weights.lane[0], 65535.0f);
    EXPECT_EQ(calls[0].weights.lane[1], 0.0f);
    EXPECT_EQ(calls[0].weights.lane[2], 0.0f);
    EXPECT_EQ(calls[0].weights.lane[3], 65535.0f);
    // Vertex 2 at the bottom: both weights fall toward 0 along its edges.
    EXPECT_LT(calls[0].weightsstep.lane[0], 0.0f);
    EXPECT_LT(calls[0].weightsstep.lane[3], 0.0f);
    // Middle above the viewport (rows 0, 5, 20 under viewport y 10): the
    // short side starts at the middle vertex advanced by 10 - 5 rows.
    calls.clear();
    viewportguard below(10, 40);
    groundsetup<mapping::triple, false, false, false, alphamode::opaque, &spy>(spyrecord({0, 5, 20}, {10, 0, 20}));
    ASSERT_EQ(calls.size(), 1u);
    // The long side runs from the middle vertex (x 0, row 5) to the bottom vertex (x 20, row 20)
    // over 15 rows. Starting at viewport row 10 advances it by 5 steps of 20/15, and weight lane 1
    // falls from 65535 by 5 steps of −65535/15.
    float lowerstep = (20.0f - 0.0f) * rasterref::rcp(15.0f);
    EXPECT_EQ(calls[0].edges.lane[0], 0.0f + 5.0f * lowerstep);
    EXPECT_EQ(calls[0].weights.lane[1], 65535.0f + 5.0f * ((0.0f - 65535.0f) * rasterref::rcp(15.0f)));
}

// Fog and height-blend factors of 1 and 0 at the top vertex, and colours
// clamped to 16 bits.
TEST(GroundTriangles, ColoursOfTheTopVertex) {
    viewportguard v(0, 40);
    // The globals the fog setup reads. Depths 1.0 and 0.25 below are picked to give fog factors of
    // 1 and 0.
    fogstart = 0.5f;
    fogscale = 2.0f;
    fogcolourvector = float4(256.0f, 512.0f, 768.0f, 1024.0f);
    // Each case holds the setup to run, the depth, the blend factor and colour, and the words
    // expected in the first recorded half's primary and secondary colours.
    struct colourcase {
        const char* what;
        void (*setup)(const trianglerecord&);
        float z, blend;
        float blendcolour[4];
        uint16_t primary[4], secondary[4];
    } cases[] = {
        {"fog 1", &groundsetup<mapping::single, true, false, true, alphamode::opaque, &spy>, 1.0f, 0, {},
         {0, 0, 0, 0}, {256, 512, 768, 1024}},
        {"fog 0", &groundsetup<mapping::single, true, false, true, alphamode::opaque, &spy>, 0.25f, 0, {},
         {0x1000, 0x1001, 0x1002, 0x1003}, {0, 0, 0, 0}},
        {"height blend 1", &groundsetup<mapping::triple, false, true, false, alphamode::opaque, &spy>, 0.5f, 1.0f,
         {70000.0f, -5.0f, 300.0f, 0.0f}, {0, 0, 0, 0}, {65535, 0, 300, 0}},
        {"height blend 0", &groundsetup<mapping::triple, false, true, false, alphamode::opaque, &spy>, 0.5f, 0.0f,
         {70000.0f, -5.0f, 300.0f, 0.0f}, {0x1000, 0x1001, 0x1002, 0x1003}, {0, 0, 0, 0}},
    };
    for (const colourcase& c : cases) {
        calls.clear();
        trianglerecord t = spyrecord({0, 3, 7}, {5, 1, 9}, c.z);
        // Lanes 0 to 2 of the blend factor share the case's value, and lane 3 stays 0.
        t.blendfactors = {{c.blend, c.blend, c.blend, 0}};
        t.blendcolour = {{c.blendcolour[0], c.blendcolour[1], c.blendcolour[2], c.blendcolour[3]}};
        c.setup(t);
        ASSERT_FALSE(calls.empty()) << c.what;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(calls[0].colours.word[k], c.primary[k]) << c.what << " channel " << k;
            EXPECT_EQ(calls[0].secondary.word[k], c.secondary[k]) << c.what << " channel " << k;
        }
    }
}

// What each member copies for its filler.
TEST(GroundTriangles, CopiesForTheFiller) {
    viewportguard v(0, 40);
    // One-element buffers whose addresses are compared only; the spy never reads through them.
    uint32_t a[1], b[1], c[1];
    uint8_t shadow[1];
    trianglerecord t = spyrecord({0, 3, 7}, {5, 1, 9});
    t.texels = a;
    t.texels2 = b;
    t.texels3 = c;
    t.shadowmap = shadow;
    t.shadowmapping = {{5, 0, 0, 0}};
    t.constalpha = 155 * 0x00010001u;
    for (int i = 0; i < 3; ++i) {
        t.mapscales[i] = {{2.0f + i, 3.0f + i, 2.0f + i, 3.0f + i}};
        t.mapoffsets[i] = {{7.0f + i, 9.0f + i, 7.0f + i, 9.0f + i}};
    }
    auto same = [](const f32x4& x, const f32x4& y) { return std::memcmp(&x, &y, sizeof x) == 0; };

    calls.clear();
    // With three textures and a shadow map, all three texel pointers, the shadow map and its
    // shift, and all three scales and offsets reach the filler unchanged.
    groundsetup<mapping::triplescaled, false, false, true, alphamode::opaque, &spy>(t);
    ASSERT_FALSE(calls.empty());
    const spanrecord& s = calls[0];
    EXPECT_EQ(s.texels, a);
    EXPECT_EQ(s.texels2, b);
    EXPECT_EQ(s.texels3, c);
    EXPECT_EQ(s.shadowmap, shadow);
    EXPECT_EQ(s.shadowmapping.lane[0], 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(same(s.mapscales[i], t.mapscales[i])) << i;
        EXPECT_TRUE(same(s.mapoffsets[i], t.mapoffsets[i])) << i;
    }

    calls.clear();
    // The translucent single-texture member passes on the alpha and the first scale and offset.
    groundsetup<mapping::singlescaled, false, false, true, alphamode::constalpha, &spy>(t);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].constalpha, 155 * 0x00010001u);
    EXPECT_TRUE(same(calls[0].mapscales[0], t.mapscales[0]));
    EXPECT_TRUE(same(calls[0].mapoffsets[0], t.mapoffsets[0]));
    // Unscaled quotients: the top vertex (0) at {0, 0}.
    EXPECT_EQ(calls[0].texcoords.lane[0], 0.0f);

    // Without shadow map the scale is folded into the vertices: the top
    // vertex's quotients are its coordinates times the scale over depth.
    calls.clear();
    // With mapscales[0] = (2, 3) and depth 0.5, the top vertex (4, 5) becomes 4 × 2 × 2 = 16 and 5
    // × 3 × 2 = 30.
    t.texcoords[0] = {{4.0f, 5.0f, 4.0f, 5.0f}};
    groundsetup<mapping::singlescaled, false, false, false, alphamode::opaque, &spy>(t);
    ASSERT_FALSE(calls.empty());
    float q = rasterref::rcp(0.5f);
    EXPECT_EQ(calls[0].texcoords.lane[0], (4.0f * 2.0f) * q);
    EXPECT_EQ(calls[0].texcoords.lane[1], (5.0f * 3.0f) * q);
    EXPECT_TRUE(same(calls[0].mapoffsets[0], t.mapoffsets[0]));
}

namespace {

// A target of 64 x 48 pixels and a texture whose texel (u, v) has blue
// 2u + 1 and green 2v + 1: under the colour 0xFFFF (and a shadow byte of
// 255) a pixel shows blue 2u and green 2v.
struct texelnames {
    // A 64 × 48 target. The texture has 128 rows 256 texels apart, and a 16-row shadow strip
    // filled with 255 so that shading leaves the texel's bytes as they are.
    rastertest::alignedbuffer<uint32_t> colour{64 * 48};
    rastertest::alignedbuffer<float> depth{64 * 48};
    std::vector<uint32_t> texels = std::vector<uint32_t>(128 * 256);
    std::vector<uint8_t> shadow = std::vector<uint8_t>(16 * 256 + 1, 255);

    texelnames() {
        // Blue byte 2u + 1 and green byte 2v + 1 under alpha 0xFF, so each pixel names the texel
        // it came from.
        for (int v = 0; v < 128; ++v)
            for (int u = 0; u < 128; ++u)
                texels[v * 256 + u] = 0xFF000000u | static_cast<uint32_t>(2 * v + 1) << 8 | static_cast<uint32_t>(2 * u + 1);
        clear();
    }
    // Resets both buffers, then rebinds the colour and depth buffers, stride and viewport globals
    // to this target. Each draw below calls it first.
    void clear() {
        for (size_t i = 0; i < 64 * 48; ++i) {
            colour.data[i] = 0;
            depth.data[i] = emptydepth;
        }
        currentcolourbuffer = colour.data;
        currentdepthbuffer = depth.data;
        currentstride = 64;
        viewport = {0, 0, 64, 48, 0.0f, 1.0f};
    }
    // A triangle covering most of the target at depth 1, mapping
    // coordinates given per vertex, one scale and offset.
    trianglerecord triangle(const float (&uv)[3][2], float su, float sv, float ou, float ov) {
        trianglerecord t;
        std::memset(&t, 0, sizeof t);
        // Fixed corners that cover the sampled pixel (25, 20), at index 20 × 64 + 25.
        const float xy[3][2] = {{2, 2}, {62, 4}, {20, 46}};
        for (int i = 0; i < 3; ++i) {
            t.vertices[i] = {{xy[i][0], xy[i][1], 1.0f, 1.0f}};
            for (int k = 0; k < 4; ++k) t.colours[i].word[k] = 0xFFFF;
            t.texcoords[i] = {{uv[i][0], uv[i][1], uv[i][0], uv[i][1]}};
        }
        t.mapscales[0] = {{su, sv, su, sv}};
        t.mapoffsets[0] = {{ou, ov, ou, ov}};
        t.texels = texels.data();
        t.shadowmap = shadow.data();
        t.shadowmapping = {{3, 0, 0, 0}};
        return t;
    }
    // Halves the blue byte: the texel byte 2u + 1 comes out as 2u, so the result is u.
    static int u(uint32_t pixel) { return static_cast<int>(pixel & 0xFF) / 2; }
    static int v(uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF) / 2; }
};

}  // namespace

// Texel choice of the scaled mappings, with and without shadow map (scale
// per pixel, or folded into the vertices).
TEST(GroundTriangles, ScaledTexelChoice) {
    // Expected texel for coordinate × scale + offset. For example, 10.3 × 2 + 3 = 23.6 and 20.3 ×
    // 2 + 4 = 44.6 truncate to (23, 44), 130.7 truncates to 130 and wraps to 2, and −1.5 truncates
    // to −1 and wraps to 127.
    struct scalecase {
        const char* what;
        float u, v, su, sv, ou, ov;
        int column, row;
    } cases[] = {
        {"(10.3, 20.3) x 2 + (3, 4)", 10.3f, 20.3f, 2, 2, 3, 4, 23, 44},
        {"130.7 wraps", 130.7f, 5.5f, 1, 1, 0, 0, 2, 5},
        {"-0.5 truncates to 0", -0.5f, 5.5f, 1, 1, 0, 0, 0, 5},
        {"-1.5 wraps to 127", -1.5f, 5.5f, 1, 1, 0, 0, 127, 5},
    };
    texelnames t;
    for (const scalecase& c : cases)
        for (bool shadow : {true, false}) {
            t.clear();
            // All three vertices carry the same coordinate, so every pixel maps to the same texel.
            const float uv[3][2] = {{c.u, c.v}, {c.u, c.v}, {c.u, c.v}};
            choosegroundtriangle(mapping::singlescaled, false, false, shadow, false)(
                t.triangle(uv, c.su, c.sv, c.ou, c.ov));
            uint32_t pixel = t.colour.data[20 * 64 + 25];
            EXPECT_EQ(texelnames::u(pixel), c.column) << c.what << (shadow ? " shadow" : "");
            EXPECT_EQ(texelnames::v(pixel), c.row) << c.what << (shadow ? " shadow" : "");
        }
    // Scale 0: one texel, at the offset, over the whole triangle.
    for (bool shadow : {true, false}) {
        t.clear();
        const float uv[3][2] = {{0, 0}, {127, 3}, {40, 120}};
        // With a scale of 0, only the offset (5.5, 6.5) is left, which gives texel (5, 6) on more
        // than 500 drawn pixels.
        choosegroundtriangle(mapping::singlescaled, false, false, shadow, false)(t.triangle(uv, 0, 0, 5.5f, 6.5f));
        int drawn = 0;
        for (size_t i = 0; i < 64 * 48; ++i) {
            if (t.depth.data[i] == emptydepth) continue;
            ++drawn;
            ASSERT_EQ(texelnames::u(t.colour.data[i]), 5);
            ASSERT_EQ(texelnames::v(t.colour.data[i]), 6);
        }
        EXPECT_GT(drawn, 500);
    }
    // With and without shadow map the same texel, up to float rounding at
    // texel edges: neighbours at most, and rarely.
    std::vector<uint32_t> withshadow(64 * 48);
    // Uneven coordinates and scales, so that the per-pixel and folded-into-vertex paths round
    // differently at some texel edges.
    const float uv[3][2] = {{3.2f, 1.7f}, {120.3f, 9.1f}, {33.3f, 111.9f}};
    t.clear();
    choosegroundtriangle(mapping::singlescaled, false, false, true, false)(t.triangle(uv, 1.7f, 0.6f, 2.25f, 3.5f));
    std::copy(t.colour.data, t.colour.data + 64 * 48, withshadow.begin());
    t.clear();
    choosegroundtriangle(mapping::singlescaled, false, false, false, false)(t.triangle(uv, 1.7f, 0.6f, 2.25f, 3.5f));
    int drawn = 0, differ = 0;
    for (size_t i = 0; i < 64 * 48; ++i) {
        if (t.depth.data[i] == emptydepth) continue;
        ++drawn;
        int du = std::abs(texelnames::u(t.colour.data[i]) - texelnames::u(withshadow[i]));
        int dv = std::abs(texelnames::v(t.colour.data[i]) - texelnames::v(withshadow[i]));
        if (du == 0 && dv == 0) continue;
        ++differ;
        // A difference of 127 counts as a neighbour across the wrap at 128.
        EXPECT_TRUE((du == 1 || du == 127 || du == 0) && (dv == 1 || dv == 127 || dv == 0)) << i;
    }
    EXPECT_GT(drawn, 1000);
    // Fewer than one drawn pixel in 50 may differ at all.
    EXPECT_LT(differ * 50, drawn);
}

TEST(GroundTriangles, TranslucentSingleLeavesDepthSinglescaledWritesIt) {
    texelnames t;
    const float uv[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    trianglerecord r = t.triangle(uv, 1, 1, 0, 0);
    r.constalpha = 155 * 0x00010001u;
    // The second draw reuses the same record. The depth at that pixel is still empty, so it passes
    // the depth test again.
    choosegroundtriangle(mapping::single, false, false, true, true)(r);
    EXPECT_EQ(t.depth.data[20 * 64 + 25], emptydepth);
    EXPECT_NE(t.colour.data[20 * 64 + 25], 0u);
    choosegroundtriangle(mapping::singlescaled, false, false, true, true)(r);
    EXPECT_EQ(t.depth.data[20 * 64 + 25], 1.0f);
}
