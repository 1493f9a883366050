// The shared HSL tables: worked values, the two channel orders, and the
// reference counts that build and free them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tavrin/graphics/colourutils.h"

using tavrin::graphics::ColourUtils;

namespace {

// Swaps byte 0 and byte 2, keeps byte 1 and drops byte 3, so 0x160302 becomes 0x020316; it turns
// each expected RGB value into the BGR one.
uint32_t swapredblue(uint32_t colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

}  // namespace

TEST(TavrinColourUtils, WorkedValuesInBothOrders) {
    const uint32_t* rgb = ColourUtils::getHSLtoRGBTable();
    const uint32_t* bgr = ColourUtils::getHSLtoBGRTable();
    struct Case { uint32_t code, rgb; };
    // Each case indexes both tables by the same code and gives the expected entry in RGB order.
    const Case cases[] = {
        {0x0000, 0x000000}, {0x0001, 0x080808}, {0x007F, 0xFEFEFE},
        {0x0382, 0x160302},  // its blue channel is 1/1024, exactly 2 after the power
        {0x1234, 0xBA7F4C}, {0xFFFE, 0xFFFAFA},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rgb, rgb[c.code]) << std::hex << c.code;
        EXPECT_EQ(swapredblue(c.rgb), bgr[c.code]) << std::hex << c.code;
    }
    // Spelled out by hand, so a slip shared by swapredblue and the BGR table still fails.
    EXPECT_EQ(0x020316u, bgr[0x0382]);
    EXPECT_EQ(0x4C7FBAu, bgr[0x1234]);
    EXPECT_EQ(0xFAFAFFu, bgr[0xFFFE]);

    // Every entry of both tables: the BGR entry is the exact swap of the RGB one, the top byte is
    // zero, and each code whose low seven bits are zero is black.
    uint32_t largest = 0;
    for (uint32_t code = 0; code < ColourUtils::tableEntries; ++code) {
        ASSERT_EQ(swapredblue(rgb[code]), bgr[code]) << std::hex << code;
        ASSERT_EQ(0u, rgb[code] >> 24);
        if ((code & 0x7F) == 0) {
            ASSERT_EQ(0u, rgb[code]) << std::hex << code;  // lightness 0 is black
        }
        if (rgb[code] > largest) largest = rgb[code];
    }
    // The brightest entry is 0xFFFFFE, so no code gives pure white.
    EXPECT_EQ(0xFFFFFEu, largest);
    // Balances the one get of each table; the next test asserts that both counts start at zero.
    ColourUtils::releaseHSLtoRGBTable();
    ColourUtils::releaseHSLtoBGRTable();
}

TEST(TavrinColourUtils, CountedSeparatelyFreedAtZeroAndRebuiltEqual) {
    // The tables must not be held by an earlier test.
    ASSERT_EQ(0u, ColourUtils::refHSLtoRGB);
    ASSERT_EQ(0u, ColourUtils::refHSLtoBGR);
    const uint32_t* first = ColourUtils::getHSLtoRGBTable();
    // A copy by value, because after the table is freed a rebuilt one may sit at another address.
    const std::vector<uint32_t> saved(first, first + ColourUtils::tableEntries);
    // A second get returns the same table and raises the count to 2.
    EXPECT_EQ(first, ColourUtils::getHSLtoRGBTable());
    EXPECT_EQ(2u, ColourUtils::refHSLtoRGB);
    const uint32_t* bgr = ColourUtils::getHSLtoBGRTable();

    ColourUtils::releaseHSLtoRGBTable();
    EXPECT_EQ(first, ColourUtils::hslToRGB);  // one reference left: kept
    ColourUtils::releaseHSLtoRGBTable();
    EXPECT_EQ(0u, ColourUtils::refHSLtoRGB);
    EXPECT_EQ(nullptr, ColourUtils::hslToRGB);  // freed (LeakSanitizer checks the rest)
    EXPECT_EQ(bgr, ColourUtils::hslToBGR);  // the other table is untouched
    EXPECT_EQ(1u, ColourUtils::refHSLtoBGR);

    ColourUtils::releaseHSLtoRGBTable();  // no reference held: ignored, no wrap
    EXPECT_EQ(0u, ColourUtils::refHSLtoRGB);

    const uint32_t* rebuilt = ColourUtils::getHSLtoRGBTable();
    ASSERT_NE(nullptr, rebuilt);
    EXPECT_EQ(saved, std::vector<uint32_t>(rebuilt, rebuilt + ColourUtils::tableEntries));
    // Both releases bring the counts back to zero, and the last release of the BGR table frees it.
    ColourUtils::releaseHSLtoRGBTable();
    ColourUtils::releaseHSLtoBGRTable();
    EXPECT_EQ(nullptr, ColourUtils::hslToBGR);
}
