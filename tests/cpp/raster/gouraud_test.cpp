// Colour preparation and blending of the Gouraud members on hand-worked
// values: one colour at all three vertices, so every pixel takes the start
// colour and the expectations follow from the formulas alone.
#include <gtest/gtest.h>

#include "rastel/raster/gouraudtriangle.h"
#include "tests/cpp/raster/smalltarget.h"

using namespace rastel;
using rastertest::flattriangle;
using rastertest::smalltarget;

namespace {

// Covers pixel (1, 1) of an 8 x 4 target.
trianglerecord cover(uint32_t colour, float z) { return flattriangle(0, 0, 8, 0, 0, 8, z, colour); }

uint32_t drawn(trianglesetup setup, const trianglerecord& t, uint32_t background = 0) {
    smalltarget target(8, 4, background);
    setup(t);
    return target.at(1, 1);
}

void setfog(float start, uint32_t colour) {
    fogstart = start;
    fogscale = 1.0f / (1.0f - start);
    fogcolourvector = float4(float(colour & 0xFF) * 256, float((colour >> 8) & 0xFF) * 256,
                             float((colour >> 16) & 0xFF) * 256, float(colour >> 24) * 256);
}

void setblend(trianglerecord& t, float e, uint32_t colour) {
    for (int i = 0; i < 3; ++i) t.blendfactors.lane[i] = e;
    t.blendcolour = {{float(colour & 0xFF) * 256, float((colour >> 8) & 0xFF) * 256,
                      float((colour >> 16) & 0xFF) * 256, float(colour >> 24) * 256}};
}

}  // namespace

TEST(RasterGouraud, FogAndHeightBlendMixing) {
    setfog(0.5f, 0x40302010u);
    auto fog = choosegouraudtriangle(true, false, buffers::colourdepth, alphamode::opaque);
    auto blend = choosegouraudtriangle(false, true, buffers::colourdepth, alphamode::opaque);
    auto both = choosegouraudtriangle(true, true, buffers::colouronly, alphamode::opaque);
    // In front of the fog start the colour stays.
    EXPECT_EQ(drawn(fog, cover(0xFF808080u, 0.3f)), 0xFF808080u);
    EXPECT_EQ(drawn(fog, cover(0xFF808080u, 0.5f)), 0xFF808080u);
    // Depth 0.75 with the fog starting at 0.5: half and half, alpha too.
    EXPECT_EQ(drawn(fog, cover(0xFF808080u, 0.75f)), 0x9F585048u);
    // At depth 1.0 and beyond: the fog colour exactly.
    EXPECT_EQ(drawn(fog, cover(0xFF808080u, 1.0f)), 0x40302010u);
    EXPECT_EQ(drawn(fog, cover(0x12345678u, 3.0f)), 0x40302010u);
    // Height blend 1 gives the blend colour whatever the vertex colour.
    trianglerecord t = cover(0xFFFFFFFFu, 0.75f);
    setblend(t, 1.0f, 0x80A0C0E0u);
    EXPECT_EQ(drawn(blend, t), 0x80A0C0E0u);
    // With fog as well the fog mixes from the blend colour: (F + B) / 2.
    EXPECT_EQ(drawn(both, t), 0x60687078u);
    // Factors outside 0..1 extrapolate, limited to 0..65535.
    trianglerecord over = cover(0u, 0.75f);
    setblend(over, 1.5f, 0xFF00FF00u);
    EXPECT_EQ(drawn(blend, over), 0xFF00FF00u);
    setblend(over, -0.5f, 0xFF00FF00u);
    over.colours[0].word[0] = over.colours[1].word[0] = over.colours[2].word[0] = 0xFF00;
    EXPECT_EQ(drawn(blend, over), 0x000000FFu);
}

TEST(RasterGouraud, PlainMemberPassesTheWordsUnchanged) {
    trianglerecord t = cover(0, 0.5f);
    const uint16_t words[4] = {0xFFFF, 0x00FF, 0x8000, 0xFF00};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k) t.colours[i].word[k] = words[k];
    EXPECT_EQ(drawn(choosegouraudtriangle(false, false, buffers::colourdepth, alphamode::opaque), t), 0xFF8000FFu);
}

TEST(RasterGouraud, ConstantAlphaBlendsAndLeavesDepth) {
    auto translucent = choosegouraudtriangle(false, false, buffers::colourdepth, alphamode::constalpha);
    struct cases { uint32_t a, colour, background, expected; } table[] = {
        {0, 0xFFFFFFFFu, 0x12345678u, 0x12345678u},
        {256, 0x80402010u, 0x12345678u, 0x80402010u},
        {128, 0x00000000u, 0xFFFFFFFFu, 0x7F7F7F7Fu},   // truncation: 127, not 128
        {128, 0xFFFFFFFFu, 0x00000000u, 0x7F7F7F7Fu},
    };
    for (const auto& c : table) {
        smalltarget target(8, 4, c.background, 0.9f);
        trianglerecord t = cover(c.colour, 0.5f);
        t.constalpha = c.a * 0x00010001u;
        translucent(t);
        EXPECT_EQ(target.at(1, 1), c.expected) << c.a;
        EXPECT_EQ(target.depthat(1, 1), 0.9f);
    }
    // Still tested against depth: behind the stored depth nothing changes.
    smalltarget target(8, 4, 0x11111111u, 0.25f);
    trianglerecord t = cover(0xFFFFFFFFu, 0.5f);
    t.constalpha = 256 * 0x00010001u;
    translucent(t);
    EXPECT_EQ(target.at(1, 1), 0x11111111u);
}
