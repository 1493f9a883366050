// Textured span fillers on hand-worked values: texel addressing at the
// texture's edges, the colour key, the modulation by the colour and the
// secondary colour, and the three blending kinds with their depth behaviour.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rastel/raster/texturedtriangle.h"
#include "tests/cpp/raster/smalltarget.h"

using namespace rastel;
using rastertest::smalltarget;

namespace {

// u of lane 0 in both index forms: packed from {u, v} pairs and in 32-bit lanes.
template <addressing address>
void expectindex(float product, int expected) {
    const simd::f4 p = simd::splat(product), zero = simd::splat(0.0f);
    EXPECT_EQ(static_cast<int>(texelindices<address>(p, zero) & 0xFF), expected) << product << " from pairs";
    EXPECT_EQ(_mm_cvtsi128_si32(texelindex<address>(p, zero)), expected) << product << " in lanes";
}

// A texture whose every texel is `value`, and a triangle over pixel (1, 1)
// of an 8 x 4 target with colour words `word` at every vertex.
struct scene {
    std::vector<uint32_t> texels;
    trianglerecord t{};
    scene(uint32_t value, uint16_t word, float z = 0.5f) : texels(128 * 256, value) {
        const float xy[3][2] = {{0, 0}, {8, 0}, {0, 8}};
        for (int i = 0; i < 3; ++i) {
            t.vertices[i] = {{xy[i][0], xy[i][1], z, z}};
            for (int k = 0; k < 4; ++k) t.colours[i].word[k] = word;
            t.texcoords[i] = {{5, 5, 5, 5}};
        }
        t.texels = texels.data();
    }
};

struct result {
    uint32_t colour;
    float depth;
};
result draw(trianglesetup setup, const trianglerecord& t, uint32_t background, float stored = 0.9f) {
    smalltarget target(8, 4, background, stored);
    setup(t);
    return {target.at(1, 1), target.depthat(1, 1)};
}

trianglesetup plain(texel kind, buffers b = buffers::colourdepth) {
    return choosetexturedtriangle(false, false, b, kind, addressing::wrap);
}

}  // namespace

TEST(RasterTextured, AddressingAtTheTextureEdges) {
    struct cases { float product; int wrap, clamp; } table[] = {
        {-0.999f, 0, 0}, {0.999f, 0, 0}, {-0.5f, 0, 0}, {-1.0f, 127, 0}, {126.999f, 126, 126}, {127.0f, 127, 127},
        {127.5f, 127, 127}, {128.0f, 0, 127}, {128.7f, 0, 127}, {255.9f, 127, 127}, {3e9f, 0, 127}, {-1000.0f, 24, 0},
        {500.0f, 116, 127}, {NAN, 0, 0}, {INFINITY, 0, 127}, {-INFINITY, 0, 0},
    };
    for (const auto& c : table) {
        expectindex<addressing::wrap>(c.product, c.wrap);
        expectindex<addressing::clamp>(c.product, c.clamp);
    }
    // v goes to the high byte: index v x 256 + u.
    uint64_t packed = texelindices<addressing::wrap>(_mm_set_ps(9, 8, 3, 2), _mm_set_ps(0, 127, 5, 4));
    // Lanes (u, v): (2, 3), (8, 9), (4, 5), (127, 0).
    EXPECT_EQ(packed, 0x007F050409080302ull);
    uint32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes),
                     texelindex<addressing::clamp>(_mm_set_ps(127, 4, 8, 2), _mm_set_ps(0, 5, 9, 3)));
    EXPECT_EQ(lanes[0], 0x0302u);
    EXPECT_EQ(lanes[1], 0x0908u);
    EXPECT_EQ(lanes[2], 0x0504u);
    EXPECT_EQ(lanes[3], 0x007Fu);
}

TEST(RasterTextured, ModulationAndSecondary) {
    struct cases { const char* name; uint32_t texel; uint16_t word; uint32_t expected; } table[] = {
        {"255 under 0xFF00", 0xFFFFFFFFu, 0xFF00, 0xFEFEFEFEu},
        {"255 under 0xFFFF", 0xFFFFFFFFu, 0xFFFF, 0xFEFEFEFEu},
        {"1 under 0xFF00", 0x01010101u, 0xFF00, 0u},
        {"mixed channels", 0x80FF4001u, 0x8000, 0x407F2000u},
    };
    for (const auto& c : table) {
        scene s(c.texel, c.word);
        EXPECT_EQ(draw(plain(texel::opaque), s.t, 0x12345678u).colour, c.expected) << c.name;
    }
    // A height-blend factor of 1 makes the secondary colour the blend colour:
    // 0xFF00 and more in a channel gives 255 whatever the texel.
    scene s(0x00000000u, 0xFF00);
    for (int i = 0; i < 3; ++i) s.t.blendfactors.lane[i] = 1.0f;
    s.t.blendcolour = {{65280.0f, 0.0f, 32768.0f, 65280.0f}};
    EXPECT_EQ(draw(choosetexturedtriangle(false, true, buffers::colourdepth, texel::opaque, addressing::clamp), s.t, 0).colour,
              0xFF8000FFu);
}

TEST(RasterTextured, ColourKeyLeavesColourAndDepth) {
    for (texel kind : {texel::colourkey, texel::colourkeyconstalpha}) {
        scene transparent(0u, 0xFF00);
        transparent.t.constalpha = 255 * 0x00010001u;
        result r = draw(plain(kind), transparent.t, 0x12345678u);
        EXPECT_EQ(r.colour, 0x12345678u);
        EXPECT_EQ(r.depth, 0.9f);   // the depth test passed, nothing written
        for (uint32_t drawnvalue : {0xFF000000u, 0x00000001u}) {
            scene s(drawnvalue, 0xFF00);
            s.t.constalpha = 255 * 0x00010001u;
            r = draw(plain(kind), s.t, 0x12345678u);
            EXPECT_NE(r.colour, 0x12345678u) << std::hex << drawnvalue;
            EXPECT_EQ(r.depth, 0.5f);
        }
    }
}

TEST(RasterTextured, TexelAlphaBlend) {
    struct cases { uint32_t texel, background, expected; } table[] = {
        {0xC9FFFFFFu, 0x00000000u, 0x9CC6C6C6u},   // a = 200, p = 254: 198; alpha (200 x 200) >> 8
        {0xC9FFFFFFu, 0xFFFFFFFFu, 0xD4FEFEFEu},
        {0x82FFFFFFu, 0x00000000u, 0x417F7F7Fu},   // a = 129: 127, alpha 65
        {0x81FFFFFFu, 0x00000000u, 0x00000000u},   // a = 128: not drawn
    };
    for (const auto& c : table) {
        scene s(c.texel, 0xFF00);
        result r = draw(plain(texel::texelalpha), s.t, c.background);
        EXPECT_EQ(r.colour, c.expected) << std::hex << c.texel << " over " << c.background;
        EXPECT_EQ(r.depth, c.expected == c.background ? 0.9f : 0.5f);
    }
    // With a depth buffer, the height-blend groups only test depth.
    scene s(0xC9FFFFFFu, 0xFF00);
    result tested = draw(choosetexturedtriangle(false, true, buffers::colourdepth, texel::texelalpha, addressing::wrap), s.t, 0);
    EXPECT_NE(tested.colour, 0u);
    EXPECT_EQ(tested.depth, 0.9f);
    result written = draw(choosetexturedtriangle(true, false, buffers::colourdepth, texel::texelalpha, addressing::wrap), s.t, 0);
    EXPECT_EQ(written.depth, 0.5f);
}

TEST(RasterTextured, ConstantAlphaBlend) {
    struct cases { uint32_t a, background, expected; } table[] = {
        {0, 0x12345678u, 0x12345678u},       // colour unchanged, depth still written
        {255, 0x12345678u, 0xFDFDFDFDu},     // (254 x 255) >> 8, the target ignored
        {128, 0xFFFFFFFFu, 0xFEFEFEFEu},     // 127 + 127
    };
    for (const auto& c : table) {
        scene s(0xFFFFFFFFu, 0xFF00);
        s.t.constalpha = c.a * 0x00010001u;
        result r = draw(plain(texel::constalpha), s.t, c.background);
        EXPECT_EQ(r.colour, c.expected) << c.a;
        EXPECT_EQ(r.depth, 0.5f);
    }
    scene ones(0x01010101u, 0x0100);   // p = 0 under a word of 0x0100
    ones.t.constalpha = 128 * 0x00010001u;
    EXPECT_EQ(draw(plain(texel::constalpha), ones.t, 0x01010101u).colour, 0u);
}

TEST(RasterTextured, ColourOnlyMembersLeaveTheDepthBuffer) {
    for (int k = 0; k < 5; ++k) {
        scene s(0xFFFFFFFFu, 0xFF00);
        s.t.constalpha = 200 * 0x00010001u;
        // Stored depth nearer than the triangle: a colour-only member draws anyway.
        result r = draw(plain(static_cast<texel>(k), buffers::colouronly), s.t, 0, 0.1f);
        EXPECT_NE(r.colour, 0u) << k;
        EXPECT_EQ(r.depth, 0.1f);
    }
}

TEST(RasterTextured, FaceChoosesTheMember) {
    auto member = [](int kind, bool wrapu, bool wrapv, bool translucent) {
        return choosetexturedtriangle(true, false, buffers::colourdepth, kind, wrapu, wrapv, translucent);
    };
    auto exact = [](texel k, addressing a) { return choosetexturedtriangle(true, false, buffers::colourdepth, k, a); };
    EXPECT_EQ(member(2, false, false, true), exact(texel::texelalpha, addressing::clamp));
    EXPECT_EQ(member(2, true, false, false), exact(texel::texelalpha, addressing::wrap));
    EXPECT_EQ(member(1, false, true, false), exact(texel::colourkey, addressing::wrap));
    EXPECT_EQ(member(1, false, false, true), exact(texel::colourkeyconstalpha, addressing::clamp));
    EXPECT_EQ(member(0, true, true, false), exact(texel::opaque, addressing::wrap));
    EXPECT_EQ(member(0, false, false, true), exact(texel::constalpha, addressing::clamp));
    EXPECT_EQ(member(5, false, false, false), exact(texel::opaque, addressing::clamp));
}
