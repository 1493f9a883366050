// The two light terms of a face corner: the sun term against hand-worked
// values and the closed forms, the point-light term against its closed form
// and its edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drawfixture.h"
#include "rastel/model/pointlights.h"
#include "rastel/model/sunlight.h"

using namespace rastel;
using modeltest::drawfixture;

namespace {

class lighting : public drawfixture {
protected:
    void SetUp() override {
        drawfixture::SetUp();
        context->sundirection[0] = 0.0f;
        context->sundirection[1] = 1.0f;
        context->sundirection[2] = 0.0f;
        context->suncolour[0] = context->suncolour[1] = context->suncolour[2] = 255;
    }
    void light(int i, float x, float y, float z, float attenuation, uint32_t colour) {
        local[i] = float4(x, y, z, 0.0f);
        context->lightattenuation[i] = attenuation;
        context->lightcolours[i] = colour;
    }
    uint32_t term(uint32_t colour, float4 position, float4 normal) {
        return pointlightterm(*context, local, colour, position.load(), normal.load());
    }
    float4 local[4];
};

uint8_t byteof(uint32_t colour, int k) { return static_cast<uint8_t>(colour >> (8 * k)); }

}  // namespace

TEST_F(lighting, SunTermByHand) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct row {
        float4 normal;
        uint32_t colour;
        float factor;
        uint32_t expected;
    } rows[] = {
        // d = 1: level trunc((0.69921875 + 1.15234375) x 256) = 474; (128 x 255) >> 8 = 127; 127 x 474 >> 8 = 235.
        {{0, 1, 0, 1}, 0x808080, 1.0f, 0xFFEBEBEB},
        // Full channels clamp to 252; a zero channel rises to 4.
        {{0, 1, 0, 1}, 0xFF0000, 1.0f, 0xFFFC0404},
        // The stored top byte is not kept.
        {{0, 1, 0, 1}, 0x12808080, 1.0f, 0xFFEBEBEB},
        // d = -1 takes sunback: trunc((1.2f x -1 + 1.15234375) x 256) = -12, negative products clamp to 4.
        {{0, -1, 0, 1}, 0x808080, 1.0f, 0xFF040404},
        // d = 0 takes sunback too: level trunc(1.15234375 x 256) = 295; 127 x 295 >> 8 = 146.
        {{1, 0, 0, 1}, 0x808080, 1.0f, 0xFF929292},
        // The factor of a flat face: 512 / 768; level trunc((0.69921875 x 0.6666667 + 1.15234375) x 256) = 414.
        {{0, 1, 0, 1}, 0x808080, 512.0f / 768.0f, 0xFFCDCDCD},
        // w divides: (0, 2, 0, 2) is d = 1.
        {{0, 2, 0, 2}, 0x808080, 1.0f, 0xFFEBEBEB},
        // NaN d (w 0): level 0x80000000; 127 x 0x80000000 wraps to 0x80000000, >> 8 is negative: 4.
        {{0, 0, 0, 0}, 0x808080, 1.0f, 0xFF040404},
        {{nan, 1, 0, 1}, 0x808080, 1.0f, 0xFF040404},
        // Contrast 0: an infinite factor, every channel 4.
        {{0, 1, 0, 1}, 0xFFFFFF, 768.0f / 0.0f, 0xFF040404},
    };
    for (const row& r : rows)
        EXPECT_EQ(r.expected, vertexlight(*context, r.normal, r.colour, r.factor))
            << std::hex << r.colour << " factor " << r.factor << " normal " << r.normal.x << "," << r.normal.y;
}

TEST_F(lighting, SunColourScalesEachChannel) {
    context->suncolour[0] = 128;  // red
    context->suncolour[1] = 255;
    context->suncolour[2] = 0;    // blue
    // Red (200 x 128) >> 8 = 100, 100 x 474 >> 8 = 185; green (200 x 255) >> 8 = 199 -> 368, clamped 252.
    EXPECT_EQ(0xFFB9FC04u, vertexlight(*context, float4(0, 1, 0, 1), 0xC8C8C8, 1.0f));
}

TEST_F(lighting, PointLightFollowsItsClosedForm) {
    // A unit normal facing a light at its radius (100), intensity 1, colour
    // 255: each byte adds c x 255 / 65535 x 100^2 x 256 x 100 / 100^3.
    context->lightcount = 1;
    light(0, 0, 100, 0, 100.0f * 100.0f * 256.0f, 0xFFFFFFFF);
    for (uint32_t c : {0u, 1u, 60u, 100u, 200u}) {
        uint32_t colour = 0xFF000000u | c << 16 | c << 8 | c;
        uint32_t lit = term(colour, float4(0, 0, 0, 1), float4(0, 1, 0, 1));
        double expected = c + c * 255.0 / 65535.0 * 256.0;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(std::min(expected, 255.0), byteof(lit, k), 1.0) << c;
        EXPECT_EQ(255, byteof(lit, 3));
    }
}

TEST_F(lighting, PointLightEdgeCases) {
    const uint32_t colour = 0xFF646464;  // 100 per channel
    context->lightcount = 1;
    light(0, 0, 100, 0, 2560000.0f, 0xFFFFFFFF);
    const float4 origin(0, 0, 0, 1), up(0, 1, 0, 1);
    // Behind the surface, and a normal of zero length, add nothing.
    EXPECT_EQ(colour, term(colour, origin, float4(0, -1, 0, 1)));
    EXPECT_EQ(colour, term(colour, origin, float4(0, 0, 0, 0)));
    // Lit bytes pass the sun term's 252 and stop at 255.
    EXPECT_EQ(0xFFFFFFFFu, term(0xFFC8C8C8, origin, up));
    // A shared normal twice as long doubles what the light adds.
    uint32_t once = term(0xFF323232, origin, up), twice = term(0xFF323232, origin, float4(0, 2, 0, 2));
    EXPECT_NEAR(2 * (byteof(once, 0) - 50), byteof(twice, 0) - 50, 1);
    // A negative intensity subtracts, and bytes stop at 0.
    context->lightattenuation[0] = -2560000.0f;
    EXPECT_NEAR(0, byteof(term(colour, origin, up), 0), 1);
    context->lightattenuation[0] = -5120000.0f;
    EXPECT_EQ(0u, term(colour, origin, up));
    // A corner exactly at the light: that light adds nothing there.
    context->lightattenuation[0] = 2560000.0f;
    EXPECT_EQ(colour, term(colour, float4(0, 100, 0, 1), up));
    // No lights: the colour as it came.
    context->lightcount = 0;
    EXPECT_EQ(colour, term(colour, origin, up));
    context->lightcount = -3;
    EXPECT_EQ(colour, term(colour, origin, up));
}

TEST_F(lighting, LightsAddUpAndOnlyTheCountedOnesAreRead) {
    context->lightcount = 2;
    light(0, 0, 100, 0, 2560000.0f, 0xFF0000FF);  // blue
    light(1, 0, 100, 0, 2560000.0f, 0xFFFF0000);  // red
    light(2, 0, 1, 0, 1e30f, 0xFFFFFFFF);         // stale: never read
    uint32_t lit = term(0xFF646464, float4(0, 0, 0, 1), float4(0, 1, 0, 1));
    EXPECT_NEAR(199.6, byteof(lit, 0), 1.0);
    EXPECT_EQ(100, byteof(lit, 1));
    EXPECT_NEAR(199.6, byteof(lit, 2), 1.0);
}
