// shadeColour and the sun lighting against worked values and edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "gorvin/nativeinterfacepeer.h"
#include "gorvin/sunlight.h"

using namespace gorvin;

namespace {

// A record whose table is ours: entry i is a recognisable function of i, and
// a few entries hold the colours the cases need.
class Shading : public testing::Test {
protected:
    Shading() : peer(4, false), table(65535) {
        for (uint32_t i = 0; i < table.size(); ++i) table[i] = (i * 0x9E3779B1u) & 0xFFFFFF;
        peer.colourTable = table.data();
    }

    // The table index shadeColour reads for hsl and lightness.
    uint32_t indexread(uint16_t hsl, uint32_t lightness) {
        const uint32_t colour = shadeColour(peer, hsl, lightness, notexture);
        for (uint32_t l = 0; l < 128; ++l) {
            if (table[(hsl & 0xFF80u) + l] == colour) return (hsl & 0xFF80u) + l;
        }
        return ~0u;
    }

    uint32_t shadewith(uint32_t colour, uint32_t lightness, uint8_t blend, uint8_t brighten) {
        // Whatever lightness the scaling lands on, the hue's row holds colour.
        for (uint32_t l = 0; l < 128; ++l) table[0x4000 + l] = colour;
        peer.textureMetrics[1] = {blend, brighten};
        return shadeColour(peer, 0x4000 + 64, lightness, 1);
    }

    NativeInterfacePeer peer;
    std::vector<uint32_t> table;
};

}  // namespace

TEST_F(Shading, LightnessIsScaledAndClampedToTwoTo126) {
    struct Case { uint16_t hsl; uint32_t lightness; uint32_t index; };
    const Case cases[] = {
        {0x1200, 128, 0x1202},        // lightness bits 0 read lightness 2
        {0x1234, 0, 0x1202},          // lightness 0 too
        {0x1201, 128, 0x1202},        // 1 clamps up to 2
        {0x1234, 128, 0x1234},        // 128 keeps the code's own lightness
        {0x1202, 128, 0x1202},
        {0x127E, 128, 0x127E},
        {0x127F, 128, 0x127E},        // 127 clamps down to 126
        {0x1264, 256, 0x127E},        // 100 × 2 clamps to 126
        {0x1264, 64, 0x1232},         // 100 / 2 = 50
        {0x1202, 0x80000000u, 0x1202},  // 2 × 2^31 wraps to 0, then 2
        {0x1203, 0xAAAAAAABu, 0x1202},  // 3 × that wraps to 1 -> 0 after >> 7, then 2
        {0xFFFF, 128, 0xFFFE},        // never the missing entry 0xFFFF
        {0xFFFF, 0xFFFFFFFFu, 0xFFFE},  // 127 × (2^32 - 1) wraps to 2^32 - 127: clamps to 126
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.index, indexread(c.hsl, c.lightness)) << std::hex << c.hsl << " " << c.lightness;
    }
}

TEST_F(Shading, NoTextureReturnsTheTableColourWhateverTheMetrics) {
    for (int t = 0; t < 4; ++t) peer.textureMetrics[t] = {200, 100};
    EXPECT_EQ(table[0x1234], shadeColour(peer, 0x1234, 128, notexture));
    EXPECT_NE(table[0x1234], shadeColour(peer, 0x1234, 128, 0));
    peer.textureMetrics[2] = {0, 0};  // a texture with no blend and no brighten
    EXPECT_EQ(table[0x1234], shadeColour(peer, 0x1234, 128, 2));
}

TEST_F(Shading, WorkedBlendAndBrightenValues) {
    EXPECT_EQ(0x506070u, shadewith(0x204060, 64, 128, 0));   // toward grey 0x808080
    EXPECT_EQ(0xFEFEFEu, shadewith(0x204060, 200, 255, 0));  // toward white, never reaching it
    EXPECT_EQ(0xFAFF14u, shadewith(0xC8FF10, 128, 0, 64));   // 255 stays 255
    EXPECT_EQ(0xFFFFFFu, shadewith(0xFFFFFF, 128, 0, 255));
    // Blend then brighten: 0x506070 × 1.25.
    EXPECT_EQ(0x64788Cu, shadewith(0x204060, 64, 128, 64));
}

TEST_F(Shading, TwoLaneBlendEqualsThePerChannelFormula) {
    std::mt19937 random(7);
    for (int n = 0; n < 20000; ++n) {
        const uint32_t colour = random() & 0xFFFFFF;
        const uint32_t lightness = n % 3 == 0 ? random() : random() % 300;
        const uint8_t blend = static_cast<uint8_t>(random() % 256);
        const uint8_t brighten = static_cast<uint8_t>(random() % 256);
        const uint32_t grey = lightness > 127 ? 0xFFFFFF : lightness * 0x020202;
        uint32_t expected = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            uint32_t c = colour >> shift & 0xFF;
            if (blend != 0) c = ((grey >> shift & 0xFF) * blend + c * (256 - blend)) >> 8;
            if (brighten != 0) c = std::min<uint32_t>(c * (256 + brighten), 65535) >> 8;
            expected |= c << shift;
        }
        ASSERT_EQ(expected, shadewith(colour, lightness, blend, brighten))
            << std::hex << colour << " " << lightness << " " << int(blend) << " " << int(brighten);
    }
}

TEST(GorvinPeer, TablesFollowTheBgrFlag) {
    NativeInterfacePeer rgb(0, false), bgr(0, true);
    EXPECT_EQ(0xBA7F4Cu, shadeColour(rgb, 0x1234, 128, notexture));
    EXPECT_EQ(0x4C7FBAu, shadeColour(bgr, 0x1234, 128, notexture));
    EXPECT_EQ(0x160302u, shadeColour(rgb, 0x0382, 128, notexture));
    EXPECT_EQ(0xFAFAFFu, shadeColour(bgr, 0xFFFE, 128, notexture));
    EXPECT_EQ(0, rgb.textureCount);
}

namespace {

// A record lit from +x with the given scales and ambient; divisor 768 makes
// the light factors equal to the scales.
struct Sun {
    Sun(float front, float back, float ambient, float r = 1, float g = 1, float b = 1) : peer(0, false) {
        peer.sunDirection[0] = 1;
        peer.sunDirection[1] = 0;
        peer.sunDirection[2] = 0;
        peer.sunColour[0] = r;
        peer.sunColour[1] = g;
        peer.sunColour[2] = b;
        peer.frontScale = front;
        peer.backScale = back;
        peer.ambient = ambient;
    }
    uint32_t light(uint32_t colour, int16_t nx, uint8_t magnitude, int32_t divisor = 768) {
        return sunLitColour(peer, lightFactors(peer, divisor), colour, nx, 0, 0, magnitude);
    }
    NativeInterfacePeer peer;
};

}  // namespace

TEST(GorvinSunlight, WorkedValues) {
    EXPECT_EQ(0x204060u, Sun(1, 1, 1).light(0x204060, 0, 0));  // ambient 1, zero normal: the colour itself
    EXPECT_EQ(0x40FF80u, Sun(1, 1, 2).light(0x20C840, 0, 0));  // 200 × 2 clamps to 255
    // Magnitude 0: dot × (float)(1/384); 384 along the sun gives light 1.
    EXPECT_EQ(0x204060u, Sun(1, 1, 0).light(0x204060, 384, 0));
    // Magnitude 2: dot / 512.
    EXPECT_EQ(0x204060u, Sun(1, 1, 0).light(0x204060, 512, 2));
    EXPECT_EQ(0x102030u, Sun(1, 1, 0).light(0x204060, 256, 2));
    // Facing away takes the back scale; a negative light gives 0 whatever the colour.
    EXPECT_EQ(0u, Sun(1, 1, 0).light(0xFFFFFF, -384, 0));
    EXPECT_EQ(0x102030u, Sun(1, -0.5f, 0).light(0x204060, -384, 0));
    // Sun colour multiplies bits 16-23, 8-15, 0-7 in that order.
    EXPECT_EQ(0x400000u | 0x002000 | 0x000030, Sun(1, 1, 1, 2, 0.5f, 0.5f).light(0x204060, 0, 0));
}

TEST(GorvinSunlight, ChannelsTruncateAndClampInFloatingPoint) {
    // 0.999 × 200 = 199.8 truncates to 199.
    EXPECT_EQ(0xC7u, Sun(1, 1, 0.999f).light(0x0000C8, 0, 0));
    // Zero divisor: infinite factors; a zero dot gives NaN light -> 0.
    EXPECT_EQ(0xFFFFFFu, Sun(1, 1, 0).light(0x010101, 100, 0, 0));
    EXPECT_EQ(0u, Sun(1, 1, 0).light(0xFFFFFF, -100, 0, 0));
    EXPECT_EQ(0u, Sun(1, 1, 0).light(0xFFFFFF, 0, 0, 0));
    EXPECT_EQ(0u, Sun(0, 0, 0).light(0xFFFFFF, 100, 0, 0));  // 0 / 0
    // Huge factors and ambient.
    EXPECT_EQ(0xFFFFFFu, Sun(1e30f, 1, 0).light(0x010101, 384, 0));
    EXPECT_EQ(0xFFFFFFu, Sun(1, 1, std::numeric_limits<float>::infinity()).light(0x010101, 0, 0));
    EXPECT_EQ(0u, Sun(1, 1, -std::numeric_limits<float>::infinity()).light(0xFFFFFF, 0, 0));
    EXPECT_EQ(0u, Sun(1, 1, std::nanf("")).light(0xFFFFFF, 0, 0));
    // A zero channel stays 0 even under infinite light (0 × inf is NaN).
    EXPECT_EQ(0xFF00FFu, Sun(1, 1, std::numeric_limits<float>::infinity()).light(0x010001, 0, 0));
    EXPECT_EQ(0u, lightChannel(-0.5));
    EXPECT_EQ(254u, lightChannel(254.999));
    EXPECT_EQ(255u, lightChannel(255.0));
    EXPECT_EQ(255u, lightChannel(1e300));
}
