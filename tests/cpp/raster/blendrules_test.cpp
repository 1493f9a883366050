// The blend-rule family of the untextured primitives: the worked examples,
// the choice by code, and the four-pixel forms against the per-pixel reference.
#include <gtest/gtest.h>

#include <random>

#include "rastel/raster/blendrules.h"
#include "support/blendreference.h"
#include "support/nativethrow.h"

using namespace rastel;

namespace {

// The rule withblendrule picks for (colour, code), applied to one pixel and
// to four.
uint32_t applyone(uint32_t d, uint32_t colour, int32_t code) {
    // withblendrule hands the rule it picks for the code to the callback, which applies it here to
    // one 32-bit pixel.
    uint32_t result = 0;
    withblendrule(colour, code, [&](const auto& rule) { result = rule(d); });
    return result;
}

// The same chosen rule applied to four pixels at once in one 128-bit register. The load and store
// are unaligned.
void applyfour(uint32_t* d, uint32_t colour, int32_t code) {
    withblendrule(colour, code, [&](const auto& rule) {
        __m128i* four = reinterpret_cast<__m128i*>(d);
        _mm_storeu_si128(four, rule(_mm_loadu_si128(four)));
    });
}

TEST(blendrules, workedExamples) {
    struct row {
        const char* what;
        uint32_t d, c;
        int32_t code;
        uint32_t expected;
    };
    // Additive example: alpha 0xC8 + 0x64 = 0x12C wraps to 0x2C. Each colour byte saturates: 0xC8
    // + 0x64, 0x64 + 0xC8 and 0x32 + 0xFA all exceed 0xFF. With alpha blending, the result's alpha
    // is the colour's alpha in each row.
    const row rows[] = {
        {"copy writes all four bytes", 0x12345678, 0x00ABCDEF, 0, 0x00ABCDEF},
        {"alphablend with alpha 255 is a copy", 0x12345678, 0xFF102030, 1, 0xFF102030},
        {"alphablend with alpha 0 keeps the colour, alpha 0", 0x80C0A090, 0x00FFFFFF, 1, 0x00C0A090},
        {"alphablend 0x80 white over black", 0xFF000000, 0x80FFFFFF, 1, 0x807F7F7F},
        {"additive saturates colour and wraps alpha", 0xC8C86432, 0x6464C8FA, 2, 0x2CFFFFFF},
    };
    for (const row& r : rows) {
        EXPECT_EQ(r.expected, applyone(r.d, r.c, r.code)) << r.what;
        EXPECT_EQ(r.expected, referenceblend(r.d, r.c, r.code)) << r.what << " (reference)";
    }
}

// Codes outside 0 to 2 throw before any rule is chosen, so the callback never runs. The message is
// empty, not left as "unset".
TEST(blendrules, codesOtherThanZeroToTwoRaiseWithAnEmptyMessage) {
    for (int32_t code : {-1, 3, 5, INT32_MIN}) {
        bool drawn = false;
        std::string message = "unset";
        EXPECT_TRUE(throwsnative<IllegalArgumentException>(
            [&] { withblendrule(0xFF000000u, code, [&](const auto&) { drawn = true; }); }, &message));
        EXPECT_EQ("", message);
        EXPECT_FALSE(drawn);
    }
}

// The fixed seed makes failures repeatable. Codes cycle 0, 1, 2, and every pixel is also checked
// in its one-pixel form.
TEST(blendrules, fourPixelFormsMatchTheReference) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 2000; ++trial) {
        // The first four trials use white at alpha 0x00, 0x55, 0xAA and 0xFF (trial × 0x55000000),
        // covering both ends of the alpha range.
        const uint32_t colour = trial < 4 ? (0x00FFFFFFu | uint32_t(trial) * 0x55000000u) : random();
        const int32_t code = trial % 3;
        alignas(16) uint32_t d[4];
        uint32_t expected[4];
        for (int i = 0; i < 4; ++i) {
            d[i] = random();
            expected[i] = referenceblend(d[i], colour, code);
            ASSERT_EQ(expected[i], applyone(d[i], colour, code));
        }
        applyfour(d, colour, code);
        for (int i = 0; i < 4; ++i) ASSERT_EQ(expected[i], d[i]) << std::hex << colour << " code " << code;
    }
}

}  // namespace
