// The model draw before the faces: early returns, the capsule cull, the
// screen extent, the count of drawn models, the choice among the eighteen
// loops and the point lights moved into model space.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "capture.h"
#include "drawfixture.h"
#include "rastel/model/modeldraw.h"
#include "support/nativethrow.h"

using namespace rastel;
using namespace modeltest;

namespace {

class modeldraw : public drawfixture {
protected:
    void SetUp() override {
        drawfixture::SetUp();
        screenview();
        for (float4& plane : context->frustumplanes) plane = float4(0, 0, 0, 1e6f);  // nothing culls
        colour.assign(64 * 64, 0);
        depth.assign(64 * 64, emptydepth);
        currentcolourbuffer = colour.data();
        currentdepthbuffer = depth.data();
        currentstride = 64;
        drawnmodels = 0;
        context->fogdistance = 0.0f;
    }
    // One front-facing face; bounds given, not computed.
    static modelspec oneface() {
        modelspec s;
        s.positions = {float4(-5, -5, 0, 1), float4(-5, 5, 0, 1), float4(5, -5, 0, 1)};
        s.face(0, 1, 2, 0x808080);
        return s;
    }
    static void bounds(model& m, int16_t xzradius, int16_t miny, int16_t maxy) {
        m.boundsvalid = 1;
        m.xzradius = xzradius;
        m.miny = miny;
        m.maxy = maxy;
    }
    static void translation(float* t, float x, float y, float z) {
        const float r[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
        std::memcpy(t, r, sizeof r);
    }
    std::vector<uint32_t> colour;
    std::vector<float> depth;
};

}  // namespace

TEST_F(modeldraw, NothingHappensWithoutFacesOrBuffers) {
    alignas(16) float t[16];
    translation(t, 0, 0, 0);
    int32_t extent[6] = {7, 7, 7, 7, 7, 7};
    capturingsetups capture(*state);
    modelspec empty;
    ownedmodel none(empty);
    drawmodel(*none.m, *state, t, extent);
    ownedmodel m(oneface());
    currentcolourbuffer = nullptr;
    currentdepthbuffer = nullptr;
    drawmodel(*m.m, *state, t, extent);
    for (int32_t v : extent) EXPECT_EQ(7, v);
    EXPECT_EQ(0, drawnmodels);
    EXPECT_TRUE(capturedcalls.empty());
    EXPECT_EQ(0, m.m->boundsvalid);  // returned before the bounds
    // A bound target without a context: IllegalStateException.
    currentcolourbuffer = colour.data();
    currentcontext = nullptr;
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { drawmodel(*m.m, *state, t, extent); }));
    currentcontext = context;
}

TEST_F(modeldraw, CapsuleCull) {
    // The plane x >= 0; the axis from y 0 to 20 with radius 10.
    context->frustumplanes[3] = float4(1, 0, 0, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct row {
        const char* what;
        float t[16];
        bool drawn;
    } rows[] = {
        {"both ends 10.5 outside", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -10.5f, 0, 0, 1}, false},
        {"both ends exactly r outside", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -10, 0, 0, 1}, true},
        // Tilted: the top end leans back inside (y axis mapped to +x).
        {"one end inside", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -15, 0, 0, 1}, true},
        {"NaN distance", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, nan, 0, 0, 1}, true},
    };
    ownedmodel m(oneface());
    for (const row& r : rows) {
        alignas(16) float t[16];
        std::memcpy(t, r.t, sizeof t);
        bounds(*m.m, 10, 0, 20);
        int32_t extent[6] = {7, 7, 7, 7, 7, 7};
        drawnmodels = 0;
        capturingsetups capture(*state);
        drawmodel(*m.m, *state, t, extent);
        EXPECT_EQ(r.drawn ? 1 : 0, drawnmodels) << r.what;
        EXPECT_EQ(r.drawn ? 1 : 7, extent[5]) << r.what;
    }
}

TEST_F(modeldraw, ExtentByHand) {
    ownedmodel m(oneface());
    struct row {
        float tx;
        bool mirrored;
        int32_t expected[6];
    } rows[] = {
        // Ends (tx, -10) and (tx, 6) land on (32 + tx, 22) and (32 + tx, 38);
        // the end offset by r = 5 along the view's x lies 5 pixels across.
        {3.7f, false, {35, 22, 35, 38, 5, 1}},
        {-40.5f, false, {-8, 22, -8, 38, 5, 1}},  // truncated toward zero, not floored
        {3.7f, true, {35, 22, 35, 38, 5, 1}},    // the view's x axis reversed: still non-negative
    };
    for (const row& r : rows) {
        alignas(16) float t[16];
        translation(t, r.tx, 0, 0);
        bounds(*m.m, 5, -10, 6);
        context->viewmatrix[0] = r.mirrored ? -1.0f : 1.0f;
        int32_t extent[6] = {};
        drawmodel(*m.m, *state, t, extent);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(r.expected[i], extent[i]) << "tx " << r.tx << " int " << i;
    }
    context->viewmatrix[0] = 1.0f;
    // Without an extent array the draw goes on.
    alignas(16) float t[16];
    translation(t, 0, 0, 0);
    drawnmodels = 0;
    drawmodel(*m.m, *state, t, nullptr);
    EXPECT_EQ(1, drawnmodels);
    EXPECT_NE(0u, colour[32 * 64 + 30]);
}

TEST_F(modeldraw, StaleBoundsAndColoursAreComputedFirst) {
    modelspec s = oneface();
    ownedmodel m(s);
    m.m->facecolours.release();
    m.m->fhsl = fill<2, 2>(m.arena, std::vector<uint16_t>{0x1234});
    alignas(16) float t[16];
    translation(t, 0, 0, 0);
    drawmodel(*m.m, *state, t, nullptr);
    EXPECT_EQ(1, m.m->boundsvalid);
    EXPECT_EQ(5, m.m->maxx);
    EXPECT_FALSE(m.m->facecolours.isnull());
}

TEST_F(modeldraw, ChoosesOneOfEighteenLoops) {
    struct row {
        bool pointlit;
        int32_t lights;
        float fogdistance, fogstart;
        bool heightblend;
        buffers bound;
        bool litmember, foggedmember;  // the member's point lights and fog
    } rows[] = {
        {false, 0, 0, 1, false, buffers::colourdepth, false, false},
        {true, 2, 0, 1, false, buffers::colourdepth, true, false},
        {true, 0, 0, 1, false, buffers::colourdepth, false, false},    // flag without lights
        {false, 3, 0, 1, false, buffers::colourdepth, false, false},   // lights without the flag
        {true, -1, 0, 1, false, buffers::colourdepth, false, false},   // a negative count
        {false, 0, 255, 0.4f, false, buffers::colourdepth, false, true},
        {false, 0, 255, 0.7f, false, buffers::colourdepth, false, false},  // both ends before the fog
        {false, 0, 0, 0.4f, false, buffers::colourdepth, false, false},    // fog distance 0
        {false, 0, 0, 1, true, buffers::colourdepth, false, false},
        {true, 1, 255, 0.4f, true, buffers::colouronly, true, true},
        {false, 0, 0, 1, false, buffers::colouronly, false, false},
        {true, 1, 255, 0.4f, false, buffers::depthonly, false, false},  // lights and fog do not matter
        {true, 1, 255, 0.4f, true, buffers::depthonly, false, false},
    };
    for (const row& r : rows) {
        modelspec s = oneface();
        s.flags = r.pointlit ? modelpointlit : 0;
        ownedmodel m(s);
        bounds(*m.m, 5, -5, 5);
        context->lightcount = r.lights;
        context->fogdistance = r.fogdistance;
        fogstart = r.fogstart;
        context->heightblendenabled = r.heightblend;
        currentcolourbuffer = r.bound != buffers::depthonly ? colour.data() : nullptr;
        currentdepthbuffer = r.bound != buffers::colouronly ? depth.data() : nullptr;
        alignas(16) float t[16];
        translation(t, 0, 0, 20);  // the axis ends at depth 0.5 + 20 / 128
        capturingsetups capture(*state);
        drawmodel(*m.m, *state, t, nullptr);
        const int row = static_cast<int>(&r - rows);
        ASSERT_EQ(1u, capturedcalls.size()) << "row " << row;
        const faceloopmode& member = capturedcalls[0].member;
        EXPECT_EQ(r.litmember, member.pointlights) << "row " << row;
        EXPECT_EQ(r.foggedmember, member.fog) << "row " << row;
        EXPECT_EQ(r.heightblend, member.heightblend) << "row " << row;
        EXPECT_EQ(r.bound, member.b) << "row " << row;
    }
}

TEST_F(modeldraw, PointLightsMoveIntoModelSpace) {
    ownedmodel m(oneface());
    context->lightcount = 2;
    context->lightpositions[0] = float4(11, 25, 37, 0);
    context->lightpositions[1] = float4(10, 20, 30, 0);
    m.m->locallightpositions[2] = float4(9, 9, 9, 9);
    // A quarter turn about y (x goes to -z) and a translation (10, 20, 30).
    alignas(16) float t[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 10, 20, 30, 1};
    drawmodel(*m.m, *state, t, nullptr);
    // D = (1, 5, 7): (D.row0, D.row1, D.row2) = (-7, 5, 1).
    EXPECT_EQ(-7.0f, m.m->locallightpositions[0].x);
    EXPECT_EQ(5.0f, m.m->locallightpositions[0].y);
    EXPECT_EQ(1.0f, m.m->locallightpositions[0].z);
    EXPECT_EQ(0.0f, m.m->locallightpositions[1].x);
    EXPECT_EQ(9.0f, m.m->locallightpositions[2].x);  // beyond the count: untouched
    // A scaling transform: positions are not scaled back.
    alignas(16) float scaled[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1};
    drawmodel(*m.m, *state, scaled, nullptr);
    EXPECT_EQ(2.0f, m.m->locallightpositions[0].x);
    EXPECT_EQ(10.0f, m.m->locallightpositions[0].y);
    EXPECT_EQ(14.0f, m.m->locallightpositions[0].z);
}
