// The ground span fillers (22 members, and the two textured fillers the
// ground setups call for one texture without shadow map) against the scalar
// ground pixel rule on seeded random span records; hand-worked edge cases;
// shadow reads that stay inside a strip allocated to the byte.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "rastel/ground/groundspan.h"
#include "tests/cpp/raster/rasterfixture.h"

using namespace rastel;
using rastertest::twintarget;

namespace {

using filler = void (*)(spanrecord&);

struct member {
    std::string name;
    filler fill;
    rasterref::mode mode;
};

// Mode index: bits 0-1 mapping, bit 2 secondary, bit 3 shadow map, bit 4 constant alpha.
template <unsigned i>
void addmember(std::vector<member>& out) {
    constexpr mapping map = static_cast<mapping>(i & 3);
    constexpr bool secondary = (i & 4) != 0, shadow = (i & 8) != 0;
    constexpr alphamode alpha = (i & 16) != 0 ? alphamode::constalpha : alphamode::opaque;
    constexpr bool onetexture = map == mapping::single || map == mapping::singlescaled;
    rasterref::mode m;
    m.what = rasterref::shade::ground;
    m.map = static_cast<rasterref::groundmap>(map);
    m.secondary = secondary;
    m.shadow = shadow;
    m.constalpha = alpha == alphamode::constalpha;
    const char* names[] = {"single", "triple", "singlescaled", "triplescaled"};
    std::string name = std::string("<") + names[i & 3] + (secondary ? ",secondary" : ",nosecondary") +
                       (shadow ? ",shadowmap" : ",noshadowmap") + (m.constalpha ? ",constalpha>" : ",opaque>");
    if constexpr (map == mapping::single && !shadow && alpha == alphamode::opaque)
        out.push_back({"filltexturedspan" + name, &filltexturedspan<depthmode::depthwrite, texel::opaque,
                                                                    addressing::wrap, secondary>, m});
    else if constexpr (alpha == alphamode::opaque || onetexture)
        out.push_back({"fillgroundspan" + name, &fillgroundspan<map, secondary, shadow, alpha>, m});
}

template <unsigned... i>
std::vector<member> allmembers(std::integer_sequence<unsigned, i...>) {
    std::vector<member> out;
    (addmember<i>(out), ...);
    return out;
}

// The record's fields as the reference walks them, and back.
rasterref::span tospan(const spanrecord& r) {
    rasterref::span s;
    s.row = r.row;
    s.rows = r.rows;
    for (int k = 0; k < 4; ++k) {
        s.edges[k] = r.edges.lane[k];
        s.edgesstep[k] = r.edgesstep.lane[k];
    }
    for (int side = 0; side < 2; ++side) {
        for (int c = 0; c < 4; ++c) {
            s.colours[side][c] = r.colours.word[4 * side + c];
            s.coloursstep[side][c] = r.coloursstep.word[4 * side + c];
            s.secondary[side][c] = r.secondary.word[4 * side + c];
            s.secondarystep[side][c] = r.secondarystep.word[4 * side + c];
        }
        for (int k = 0; k < 2; ++k) {
            s.tex[side][k] = r.texcoords.lane[2 * side + k];
            s.texstep[side][k] = r.texcoordsstep.lane[2 * side + k];
            s.weights[side][k] = r.weights.lane[2 * side + k];
            s.weightsstep[side][k] = r.weightsstep.lane[2 * side + k];
        }
    }
    return s;
}

rasterref::triangle totriangle(const spanrecord& r) {
    rasterref::triangle t{};
    t.texels = r.texels;
    t.texels2 = r.texels2;
    t.texels3 = r.texels3;
    t.shadowmap = r.shadowmap;
    t.shadowshift = r.shadowmapping.lane[0];
    t.constalpha = r.constalpha;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k) {
            t.scale[i][k] = r.mapscales[i].lane[k];
            t.offset[i][k] = r.mapoffsets[i].lane[k];
        }
    return t;
}

// The fields a filler advances, equal bit for bit to the reference's.
::testing::AssertionResult advancedalike(const spanrecord& r, const rasterref::span& s, const rasterref::mode& m) {
    rasterref::span got = tospan(r);
    auto same = [](float a, float b) { return std::memcmp(&a, &b, 4) == 0; };
    if (got.row != s.row) return ::testing::AssertionFailure() << "row " << got.row << " expected " << s.row;
    for (int k = 0; k < 4; ++k)
        if (!same(got.edges[k], s.edges[k])) return ::testing::AssertionFailure() << "edges lane " << k;
    for (int side = 0; side < 2; ++side) {
        for (int c = 0; c < 4; ++c) {
            if (got.colours[side][c] != s.colours[side][c]) return ::testing::AssertionFailure() << "colours";
            if (m.secondary && got.secondary[side][c] != s.secondary[side][c])
                return ::testing::AssertionFailure() << "secondary";
        }
        bool three = m.map == rasterref::groundmap::triple || m.map == rasterref::groundmap::triplescaled;
        for (int k = 0; k < 2; ++k) {
            if (!same(got.tex[side][k], s.tex[side][k])) return ::testing::AssertionFailure() << "texcoords";
            if (three && !same(got.weights[side][k], s.weights[side][k]))
                return ::testing::AssertionFailure() << "weights";
        }
    }
    return ::testing::AssertionSuccess();
}

float uniform(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

// A shadow strip of n rows 256 bytes apart, allocated to exactly n x 256 + 1
// bytes so that AddressSanitizer sees any read past it.
struct shadowstrip {
    std::unique_ptr<uint8_t[]> bytes;
    shadowstrip(int n, std::mt19937& rng) : bytes(new uint8_t[size_t(n) * 256 + 1]) {
        for (int i = 0; i < n * 256 + 1; ++i) bytes[i] = static_cast<uint8_t>(rng());
    }
};

// A random record for one call: rows inside the viewport's rows (the setups
// clip rows), spans of 0 to 40 pixels starting anywhere near the viewport,
// some reaching past either edge, a few wild values.
spanrecord randomrecord(std::mt19937& rng, const rasterref::target& vp) {
    spanrecord r;
    std::memset(&r, 0, sizeof r);
    r.row = vp.vy + static_cast<int32_t>(rng() % vp.vh);
    r.rows = std::min<int32_t>(static_cast<int32_t>(rng() % 4), vp.vy + vp.vh - r.row);
    float xl = uniform(rng, float(vp.vx - 8), float(vp.vx + vp.vw + 2));
    float width = float(rng() % 41) + uniform(rng, -0.5f, 0.5f);
    r.edges = {{xl, uniform(rng, 0.05f, 1.0f), xl + width, uniform(rng, 0.05f, 1.0f)}};
    r.edgesstep = {{uniform(rng, -3, 3), uniform(rng, -0.02f, 0.02f), uniform(rng, -3, 3), uniform(rng, -0.02f, 0.02f)}};
    for (int w = 0; w < 8; ++w) {
        r.colours.word[w] = static_cast<uint16_t>(rng());
        r.coloursstep.word[w] = static_cast<int16_t>(rng() % 4001) - 2000;
        r.secondary.word[w] = static_cast<uint16_t>(rng());
        r.secondarystep.word[w] = static_cast<int16_t>(rng());
    }
    for (int k = 0; k < 4; ++k) {
        r.texcoords.lane[k] = uniform(rng, -400.0f, 400.0f);
        r.texcoordsstep.lane[k] = uniform(rng, -20.0f, 20.0f);
        r.weights.lane[k] = uniform(rng, -2000.0f, 67000.0f);
        r.weightsstep.lane[k] = uniform(rng, -3000.0f, 3000.0f);
    }
    for (int i = 0; i < 3; ++i) {
        float su = uniform(rng, -3, 3), sv = uniform(rng, -3, 3), ou = uniform(rng, -200, 200), ov = uniform(rng, -200, 200);
        r.mapscales[i] = {{su, sv, su, sv}};
        r.mapoffsets[i] = {{ou, ov, ou, ov}};
    }
    r.constalpha = static_cast<uint32_t>(rng() % 256) * 0x00010001u;
    const float wild[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 3e9f};
    if (rng() % 10 == 0) r.texcoords.lane[rng() % 4] = wild[rng() % std::size(wild)];
    if (rng() % 20 == 0) r.edges.lane[rng() % 4] = wild[rng() % std::size(wild)];
    return r;
}

}  // namespace

TEST(GroundSpanFillers, EveryMemberMatchesTheReference) {
    std::mt19937 rng(4208);
    rastertest::guardedtexture t0(rng, false), t1(rng, true), t2(rng, false);
    std::vector<member> members = allmembers(std::make_integer_sequence<unsigned, 32>{});
    ASSERT_EQ(members.size(), 24u);
    for (const member& m : members) {
        SCOPED_TRACE(m.name);
        for (int round = 0; round < 3; ++round) {
            int32_t stride = 40 + static_cast<int32_t>(rng() % 29);
            int32_t vx = 1 + rng() % 7, vy = 1 + rng() % 5;
            int32_t vw = stride - vx - 1 - static_cast<int32_t>(rng() % 6), vh = 20 + rng() % 12;
            twintarget target(stride, vy + vh + 3, vx, vy, vw, vh, rng);
            target.bind(true, true);
            rasterref::rasteriser reference(target.reference(true, true), rasterref::fog{});
            const int shift = round == 0 ? 0 : 2 + round;   // n = 128, 16, 8
            shadowstrip strip(128 >> shift, rng);
            for (int n = 0; n < 500; ++n) {
                spanrecord r = randomrecord(rng, target.viewport);
                r.texels = t0.texels;
                r.texels2 = t1.texels;
                r.texels3 = t2.texels;
                r.shadowmap = strip.bytes.get();
                r.shadowmapping = {{static_cast<uint32_t>(shift), 0, 0, 0}};
                rasterref::span s = tospan(r);
                reference.fillspan(totriangle(r), m.mode, s);
                m.fill(r);
                ASSERT_TRUE(advancedalike(r, s, m.mode)) << "record " << n;
            }
            ASSERT_TRUE(target.matches()) << "round " << round;
        }
    }
}

namespace {

// One row of 16 pixels at depth 1 (so a pixel's coordinate is its
// quotient), colour and depth buffers aligned, viewport over all of it.
struct onerow {
    alignas(16) uint32_t colour[16];
    alignas(16) float depth[16];
    alignas(16) uint32_t texels[128 * 256];
    alignas(16) uint32_t texels2[128 * 256];
    alignas(16) uint32_t texels3[128 * 256];
    uint8_t shadow[16 * 256 + 1];

    explicit onerow(uint32_t fill = 0x11223344u) {
        for (int i = 0; i < 16; ++i) {
            colour[i] = fill;
            depth[i] = emptydepth;
        }
        std::memset(texels, 0, sizeof texels);
        std::memset(texels2, 0, sizeof texels2);
        std::memset(texels3, 0, sizeof texels3);
        std::memset(shadow, 255, sizeof shadow);
        currentcolourbuffer = colour;
        currentdepthbuffer = depth;
        currentstride = 16;
        viewport = {0, 0, 16, 1, 0.0f, 1.0f};
    }
    // Pixels from..to - 1 at coordinate (u, v), colour words c, depth z.
    spanrecord record(float from, float to, float u, float v, uint16_t c, float z = 1.0f) {
        spanrecord r;
        std::memset(&r, 0, sizeof r);
        r.rows = 1;
        r.edges = {{from, z, to, z}};
        for (int w = 0; w < 8; ++w) r.colours.word[w] = c;
        r.texcoords = {{u / z, v / z, u / z, v / z}};
        r.texels = texels;
        r.texels2 = texels2;
        r.texels3 = texels3;
        r.shadowmap = shadow;
        r.shadowmapping = {{3, 0, 0, 0}};
        for (auto& s : r.mapscales) s = {{1, 1, 1, 1}};
        return r;
    }
    int written(uint32_t fill) const {
        int n = 0;
        for (uint32_t p : colour) n += p != fill;
        return n;
    }
};

}  // namespace

TEST(GroundSpanFillers, NoRowsLeavesTheRecordUntouched) {
    onerow t;
    spanrecord r = t.record(2, 9, 5, 5, 0xFF00);
    r.rows = 0;
    r.weightsstep = {{1, 2, 3, 4}};
    r.coloursstep.word[0] = 7;
    spanrecord before = r;
    fillgroundspan<mapping::triple, true, true, alphamode::opaque>(r);
    EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);
    EXPECT_EQ(t.written(0x11223344u), 0);
}

TEST(GroundSpanFillers, EmptyRowStillAdvances) {
    onerow t;
    spanrecord r = t.record(4.2f, 3.8f, 5, 5, 0xFF00);   // both ends round to 4
    r.edgesstep = {{0.5f, 0, 0.5f, 0}};
    r.coloursstep.word[4] = 3;
    r.weightsstep = {{10, 20, 30, 40}};
    fillgroundspan<mapping::triplescaled, false, false, alphamode::opaque>(r);
    EXPECT_EQ(t.written(0x11223344u), 0);
    EXPECT_EQ(r.row, 1);
    EXPECT_EQ(r.edges.lane[0], 4.7f);
    EXPECT_EQ(r.colours.word[4], 0xFF03);
    EXPECT_EQ(r.weights.lane[3], 40.0f);
}

// Which pixels a span writes: its place in the aligned groups decides the
// lane masks, and nothing beside it changes.
TEST(GroundSpanFillers, SpansWriteExactlyTheirPixels) {
    struct row { float from, to; int first, count; } rows[] = {
        {1, 2, 1, 1},     // one pixel in lane 1
        {4, 9, 4, 5},     // aligned: one full group and a one-lane tail
        {8, 16, 8, 8},    // aligned: two full groups
        {3, 6, 3, 3},     // lead group of one, full group's first two lanes
        {-5.6f, 2, 0, 2}, // cut at the viewport's left edge
        {13, 30, 13, 3},  // cut at its right edge
    };
    for (const row& c : rows) {
        onerow t(0x01010101u);
        for (int i = 0; i < 128 * 256; ++i) t.texels[i] = 0xFFFFFFFFu;
        spanrecord r = t.record(c.from, c.to, 5, 5, 0xFF00);
        fillgroundspan<mapping::single, false, true, alphamode::opaque>(r);
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= c.first && x < c.first + c.count;
            EXPECT_EQ(t.colour[x], inside ? 0xFDFDFDFDu : 0x01010101u) << c.from << " x " << x;
            EXPECT_EQ(t.depth[x], inside ? 1.0f : emptydepth) << c.from << " x " << x;
        }
    }
}

TEST(GroundSpanFillers, DepthTestAndWhichMembersWriteDepth) {
    onerow t;
    t.texels[5 * 256 + 5] = 0xFFFFFFFFu;
    t.depth[2] = 1.0f;   // equal: drawn
    t.depth[3] = 0.5f;   // nearer: kept
    spanrecord r = t.record(0, 8, 5, 5, 0xFF00, 1.0f);
    r.constalpha = 255 * 0x00010001u;
    spanrecord again = r;
    fillgroundspan<mapping::single, false, false, alphamode::constalpha>(r);
    EXPECT_NE(t.colour[2], 0x11223344u);
    EXPECT_EQ(t.colour[3], 0x11223344u);
    EXPECT_EQ(t.depth[0], emptydepth) << "translucent single leaves depth";
    fillgroundspan<mapping::singlescaled, false, false, alphamode::constalpha>(again);
    EXPECT_EQ(t.depth[0], 1.0f) << "translucent singlescaled writes depth";
    EXPECT_EQ(t.depth[3], 0.5f);
}

// Texel coordinates truncate toward zero and wrap at 128: texel byte
// 2 u + 1 at column u comes out as 2 u under the colour 0xFFFF.
TEST(GroundSpanFillers, TexelCoordinatesWrap) {
    struct wrapcase { float u; int column; } cases[] = {{-0.5f, 0}, {-1.5f, 127}, {128.0f, 0}, {130.7f, 2}};
    for (const wrapcase& c : cases) {
        onerow t;
        for (int u = 0; u < 128; ++u) t.texels[7 * 256 + u] = 0xFF000000u | static_cast<uint32_t>(2 * u + 1);
        spanrecord r = t.record(0, 1, c.u, 7.5f, 0xFFFF);
        fillgroundspan<mapping::singlescaled, false, false, alphamode::opaque>(r);
        EXPECT_EQ(t.colour[0] & 0xFF, static_cast<uint32_t>(2 * c.column)) << c.u;
    }
}

// The worked bytes: 253 from one texture under full shadow byte; three
// textures at w0 = w1 = 0 (texture 2 at 65535: 254) and w0 + w1 = 65536
// (w2 wraps to 65535, not 0); 160 from constant alpha 155; 255 after a
// secondary of 0x1400.
TEST(GroundSpanFillers, WorkedBytes) {
    {
        onerow t;
        t.texels[5 * 256 + 5] = 0xFFFFFFFFu;
        spanrecord r = t.record(0, 1, 5, 5, 0xFF00);
        fillgroundspan<mapping::single, false, true, alphamode::opaque>(r);
        EXPECT_EQ(t.colour[0], 0xFDFDFDFDu);
    }
    struct weights { float w0, w1; uint32_t tex0, tex2; uint32_t expected; } triples[] = {
        {65535, 0, 0xFFFFFFFFu, 0, 0xFDFDFDFDu},       // t = 254, shade 65280: 253
        {0, 0, 0, 0xFFFFFFFFu, 0xFDFDFDFDu},           // texture 2 alone: 254, then 253
        {32768, 32768, 0, 0xFFFFFFFFu, 0xFDFDFDFDu},   // w2 = 65535 by the wrap
    };
    for (const weights& w : triples) {
        onerow t;
        t.texels[5 * 256 + 5] = w.tex0;
        t.texels3[5 * 256 + 5] = w.tex2;
        spanrecord r = t.record(0, 1, 5, 5, 0xFF00);
        r.weights = {{w.w0, w.w1, w.w0, w.w1}};
        fillgroundspan<mapping::triple, false, false, alphamode::opaque>(r);
        EXPECT_EQ(t.colour[0], w.expected) << w.w0 << "," << w.w1;
    }
    {
        // New value 200 (texel 200, colour 0xFFFF: 199; texel 201 gives 200) over 100.
        onerow t(0x64646464u);
        t.texels[5 * 256 + 5] = 0xC9C9C9C9u;
        spanrecord r = t.record(0, 1, 5, 5, 0xFFFF);
        r.constalpha = 155 * 0x00010001u;
        fillgroundspan<mapping::singlescaled, false, false, alphamode::constalpha>(r);
        EXPECT_EQ(t.colour[0], 0xA0A0A0A0u);   // 121 + 39 = 160
    }
    {
        // 250 from the texture, then + 0x14 = 270, clamped to 255.
        onerow t;
        t.texels[5 * 256 + 5] = 0xFBFBFBFBu;
        spanrecord r = t.record(0, 1, 5, 5, 0xFFFF);
        for (auto& w : r.secondary.word) w = 0x1400;
        fillgroundspan<mapping::single, true, true, alphamode::opaque>(r);
        EXPECT_EQ(t.colour[0], 0xFFFFFFFFu);
    }
}

// The shadow byte comes from the unscaled coordinate: a scale that moves
// the texel leaves the shadow where it was.
TEST(GroundSpanFillers, ShadowReadAtTheUnscaledCoordinate) {
    for (float scale : {1.0f, 2.0f, 0.25f, -3.0f}) {
        onerow t;
        for (int i = 0; i < 128 * 256; ++i) t.texels[i] = 0xFFFFFFFFu;
        std::memset(t.shadow, 0, sizeof t.shadow);
        t.shadow[(100 >> 3) * 256 + (40 >> 3)] = 128;
        spanrecord r = t.record(0, 1, 40.5f, 100.5f, 0xFF00);
        r.mapscales[0] = {{scale, scale, scale, scale}};
        fillgroundspan<mapping::singlescaled, false, true, alphamode::opaque>(r);
        EXPECT_EQ(t.colour[0], 0x7F7F7F7Fu) << scale;   // 255 x (0xFF00 x 128 / 256) / 65536
    }
}

// Coordinates from -40 to 170 across a span read the strip (allocated to the
// byte) only inside the tile's n x n square; AddressSanitizer watches. The
// span's first pixel (u < 0, v > 127) reads square (0, n - 1), its last
// (u > 127, v < 0) square (n - 1, 0).
TEST(GroundSpanFillers, ShadowReadsStayInsideTheStrip) {
    std::mt19937 rng(8);
    for (int n : {16, 8}) {
        shadowstrip strip(n, rng);
        for (int row = 0; row < 8; ++row) {
            onerow t;
            for (int i = 0; i < 128 * 256; ++i) t.texels[i] = 0xFFFFFFFFu;
            spanrecord r = t.record(0, 16, 0, 0, 0xFF00);
            r.texcoords = {{-40.0f + row, 170.0f, 170.0f - row, -40.0f}};
            r.shadowmap = strip.bytes.get();
            r.shadowmapping = {{n == 16 ? 3u : 4u, 0, 0, 0}};
            fillgroundspan<mapping::single, false, true, alphamode::opaque>(r);
            auto expected = [](uint8_t s) { return (255u * ((0xFF00u * s) / 256)) / 65536 * 0x01010101u; };
            EXPECT_EQ(t.colour[0], expected(strip.bytes[(n - 1) * 256])) << n;
            EXPECT_EQ(t.colour[15], expected(strip.bytes[n - 1])) << n;
        }
    }
}
