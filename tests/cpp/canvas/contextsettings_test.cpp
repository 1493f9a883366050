// The context's fog, height blend, sun, lights and shadow scale, set through
// its own operations, against the worked examples.
#include <gtest/gtest.h>

#include <memory>

#include "platform/support/aligned.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/view.h"
#include "rastel/canvas/viewmath.h"
#include "rastel/raster/rendertarget.h"

using namespace rastel;

namespace {

struct contextfixture : ::testing::Test {
    void SetUp() override {
        storage = platform::alignedalloc(sizeof(rendercontext), alignof(rendercontext));
        context = new (storage) rendercontext(nullptr, nullptr, nullptr);
        viewportscale = float4(50, 50, 0.5f, 1);
        viewportoffset = float4(50, 50, 0.5f, 0);
    }
    void TearDown() override {
        context->~rendercontext();
        platform::alignedfree(storage);
        viewportscale = float4();
        viewportoffset = float4();
        fardistance = 0.0f;
        fogstart = 1.0f;
        fogscale = 0.0f;
    }
    void* storage = nullptr;
    rendercontext* context = nullptr;
};

struct alignas(16) matrix {
    float e[16];
};

// z_clip = a z + b, w = z: near 1 at NDC -1, far 100 at NDC +1.
matrix perspective() {
    float a = 101.0f / 99.0f, b = -200.0f / 99.0f;
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, a, 1, 0, 0, b, 0}};
}

float fogfactor(float z) {
    float f = (z - fogstart) * fogscale;
    return f < 0 ? 0 : f > 1 ? 1 : f;
}

}  // namespace

using ContextSettings = contextfixture;

TEST_F(ContextSettings, FogIsPublishedFromTheProjectionAndTheFogDistance) {
    context->setfog(0xFF203040u, 30);
    // Before any projection, fardistance is 0: the fog starts at view depth -30.
    matrix identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    EXPECT_EQ(projecteddepth(identity.e, -30.0f), fogstart);
    matrix p = perspective();
    context->setprojectionmatrix(p.e);
    // The far plane w - z of the projection alone, normalised: (0, 0, -2/99, 200/99) scaled
    // by the estimate of 99/2, so its distance term is about 100.
    EXPECT_NEAR(100.0f, fardistance, 100.0f * 1.5f / 4096.0f);
    EXPECT_EQ(projecteddepth(p.e, fardistance - 30.0f), fogstart);
    EXPECT_EQ(1.0f / (1.0f - fogstart), fogscale);
    EXPECT_NEAR(1.0f, fogfactor(1.0f), 1e-5f);                   // at the far plane
    EXPECT_EQ(0.0f, fogfactor(projecteddepth(p.e, 60.0f)));      // well before the start
    float4 colour = colourvector(0xFF203040u);
    EXPECT_EQ(colour.x, fogcolourvector.x);
    EXPECT_EQ(colour.w, fogcolourvector.w);
    context->setfog(0, -5);
    EXPECT_EQ(0.0f, context->fogdistance);
}

TEST_F(ContextSettings, HeightBlendSavesAndRestoresTheFogColour) {
    context->setfog(0x00112233u, 10);
    context->enableheightblend(100, 0x00AABBCCu, 50);
    EXPECT_FLOAT_EQ(-0.02f, context->heightblendscale);
    EXPECT_EQ(100.0f, context->heightblendoffset);
    EXPECT_TRUE(context->heightblendenabled);
    EXPECT_EQ(0x00AABBCCu, context->fogcolour);
    EXPECT_EQ(0x00112233u, context->savedfogcolour);
    EXPECT_EQ(0xCC * 256.0f, heightblendcolourvector.x);
    disableheightblend(*context);
    EXPECT_EQ(0x00112233u, context->fogcolour);
    EXPECT_FALSE(context->heightblendenabled);
    // Setting the values while the blend is off replaces the fog colour without saving it.
    context->setheightblendvalues(0, 0x00445566u, 10);
    EXPECT_EQ(0x00445566u, context->fogcolour);
    EXPECT_EQ(0x00112233u, context->savedfogcolour);
    EXPECT_FALSE(context->heightblendenabled);
}

TEST_F(ContextSettings, SunDirectionIsNormalisedAndGivesTheShadowSlopes) {
    setsun(*context, 0xAA102030u, 0.5f, 1.5f, 0, 2, 0);
    EXPECT_EQ(0.0f, context->sundirection[0]);
    EXPECT_EQ(1.0f, context->sundirection[1]);
    EXPECT_EQ(0, context->shadowslopex);
    EXPECT_EQ(0, context->shadowslopez);
    EXPECT_EQ(0x10, context->suncolour[0]);
    EXPECT_EQ(0x20, context->suncolour[1]);
    EXPECT_EQ(0x30, context->suncolour[2]);
    EXPECT_EQ(0.5f, context->sunlit);
    EXPECT_EQ(1.5f, context->sunback);
    setsun(*context, 0, 0, 0, 1, 1, 0);
    EXPECT_EQ(256, context->shadowslopex);
    EXPECT_EQ(0, context->shadowslopez);
    setsun(*context, 0, 0, 0, 1, 0, 0);  // horizontal sun: the slope is not a number
    EXPECT_EQ(INT32_MIN, context->shadowslopex);
}

TEST_F(ContextSettings, LightsKeepAtMostFourAndCapTheIntensity) {
    const int32_t lights[30] = {1, 2, 3, 10, 0x111111, 4, 5, 6, 10, 0x222222, 0, 0, 0, 2, 3,
                                0, 0, 0, 3, 4,       9, 9, 9, 9,  9,        9, 9, 9, 9, 9};
    const float intensities[6] = {0.5f, 2.5f, 1.0f, -1.0f, 1, 1};
    context->setlights(6, lights, intensities);
    EXPECT_EQ(4, context->lightcount);
    EXPECT_EQ(12800.0f, context->lightattenuation[0]);  // 10 * 10 * 0.5 * 256
    EXPECT_EQ(25600.0f, context->lightattenuation[1]);  // intensity capped at 1.0
    EXPECT_EQ(-2304.0f, context->lightattenuation[3]);  // no lower limit
    EXPECT_EQ(4.0f, context->lightpositions[1].x);
    EXPECT_EQ(6.0f, context->lightpositions[1].z);
    EXPECT_EQ(0x222222u, context->lightcolours[1]);
    context->setlights(-1, nullptr, nullptr);
    EXPECT_EQ(-1, context->lightcount);
}

TEST_F(ContextSettings, ViewMatrixLeavesTheFogAlone) {
    context->setfog(0, 10);
    float start = fogstart;
    matrix view = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}};
    context->setviewmatrix(view.e);
    EXPECT_EQ(start, fogstart);
    EXPECT_EQ(7.0f, context->viewprojection[14]);  // identity projection
}
