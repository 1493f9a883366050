// The sine, cosine and HSL tables that context construction builds.
#include <gtest/gtest.h>

#include <cmath>

#include "rastel/canvas/tables.h"

using namespace rastel;

namespace {

class TablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        buildtrigtables();
        buildhsltable();
    }
};

uint32_t rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
int code(int hue, int saturation, int lightness) { return hue << 10 | saturation << 7 | lightness; }

}  // namespace

TEST_F(TablesTest, TrigEntriesFollowTheSinglePrecisionStep) {
    EXPECT_EQ(0.0f, sintable[0]);
    EXPECT_EQ(1.0f, costable[0]);
    EXPECT_EQ(1.0f, sintable[4096]);
    EXPECT_EQ(-4.371139e-08f, costable[4096]);  // float(pi/2) overshoots, so not 0
    EXPECT_EQ(-8.742278e-08f, sintable[8192]);
    EXPECT_EQ(-1.0f, costable[8192]);
    // Entry 1 is the sine of the step itself, which is the step to float precision.
    EXPECT_EQ(0.0003834952f, sintable[1]);
}

TEST_F(TablesTest, TrigTablesKeepPeriodSymmetryAndRange) {
    for (int k = 0; k < trigsteps; ++k) {
        ASSERT_LE(std::fabs(sintable[k]), 1.0f) << k;
        ASSERT_LE(std::fabs(costable[k]), 1.0f) << k;
        // sin^2 + cos^2 = 1 within float rounding
        double one = double(sintable[k]) * sintable[k] + double(costable[k]) * costable[k];
        ASSERT_NEAR(1.0, one, 2e-7) << k;
        // cos(a) = sin(a + quarter turn), within the drift of the float step
        ASSERT_NEAR(costable[k], sintable[(k + 4096) % trigsteps], 1e-6) << k;
        // odd sine, even cosine about 0
        if (k > 0) {
            ASSERT_NEAR(sintable[k], -sintable[trigsteps - k], 2e-6) << k;
            ASSERT_NEAR(costable[k], costable[trigsteps - k], 2e-6) << k;
        }
        // the entries are the sine of the float step's multiples, not of exact ones
        ASSERT_EQ(float(std::sin(double(k) * double(0.0003834952076431364f))), sintable[k]) << k;
    }
}

TEST_F(TablesTest, HslExamples) {
    struct {
        int code;
        uint32_t expected;
    } cases[] = {
        {0, rgb(0, 0, 0)},
        {1, rgb(8, 8, 8)},
        {64, rgb(164, 151, 150)},
        {127, rgb(254, 254, 254)},
        {code(0, 7, 64), rgb(250, 41, 22)},
        {code(21, 7, 64), rgb(22, 250, 29)},
        {0xFFFF, rgb(255, 253, 253)},
    };
    for (auto& c : cases) EXPECT_EQ(c.expected, hsltable[c.code]) << "code " << c.code;
}

TEST_F(TablesTest, HslTopByteIsClearAndLightnessOrdersGrey) {
    for (int i = 0; i < hslcodes; ++i) ASSERT_EQ(0u, hsltable[i] >> 24) << i;
    // For one hue and saturation, each channel never falls as lightness rises.
    for (int hs = 0; hs < 512; ++hs) {
        for (int l = 1; l < 128; ++l) {
            uint32_t a = hsltable[hs << 7 | (l - 1)], b = hsltable[hs << 7 | l];
            for (int shift = 0; shift < 24; shift += 8)
                ASSERT_LE((a >> shift) & 255, (b >> shift) & 255) << hs << " " << l;
        }
    }
}
