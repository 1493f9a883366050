// Picking a model at a screen point, and its triangle list transformed into
// whole numbers.
#include <gtest/gtest.h>

#include <cstring>

#include "drawfixture.h"
#include "rastel/model/picking.h"
#include "support/nativethrow.h"

using namespace rastel;
using namespace modeltest;

namespace {

class picking : public drawfixture {
protected:
    void SetUp() override {
        drawfixture::SetUp();
        screenview();
    }
    // One face with corners on the screen at (27, 27), (27, 37), (37, 27).
    static modelspec oneface(float cz = 0.0f) {
        modelspec s;
        s.positions = {float4(-5, -5, 0, 1), float4(-5, 5, 0, 1), float4(5, -5, cz, 1)};
        s.face(0, 1, 2, 0);
        return s;
    }
    bool pick(ownedmodel& m, int x, int y, bool boxonly = false) {
        return pickmodel(*m.m, *state, x, y, identity, boxonly);
    }
    alignas(16) float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

}  // namespace

TEST_F(picking, BoxThenFaceRectangles) {
    ownedmodel m(oneface());
    EXPECT_TRUE(pick(m, 30, 30));
    // The box rectangle is 27 .. 37 each way, its edges excluded.
    EXPECT_FALSE(pick(m, 27, 30));
    EXPECT_FALSE(pick(m, 30, 37));
    EXPECT_FALSE(pick(m, 30, 37, true));
    // In the face's rectangle but outside the triangle still picks.
    EXPECT_TRUE(pick(m, 36, 36));
    // A wider box (stale bounds kept valid): inside it but in no face's rectangle.
    m.m->minx = -10;
    m.m->maxx = 10;
    m.m->maxy = 10;
    EXPECT_TRUE(pick(m, 40, 40, true));
    EXPECT_FALSE(pick(m, 40, 40));
    // Picking leaves the model alone apart from its bounds.
    EXPECT_EQ(1, m.m->boundsvalid);
}

TEST_F(picking, HiddenAndInvisibleFacesPickNegativeDepthsDoNot) {
    modelspec hidden = oneface();
    hidden.types = {2};
    hidden.alphas = {255};
    ownedmodel h(hidden);
    EXPECT_TRUE(pick(h, 30, 30));
    // One corner at depth 0.5 - 100 / 128 < 0: the face is ignored, the box
    // keeps its nearer corners.
    ownedmodel behind(oneface(-100.0f));
    EXPECT_FALSE(pick(behind, 30, 30));
    EXPECT_TRUE(pick(behind, 30, 30, true));
    // Every box corner nearer than the viewport's least depth.
    setviewport({0, 0, 64, 64, 0.9f, 1.0f});
    viewportscale = float4(32, 32, 0.5f, 1);
    viewportoffset = float4(32, 32, 0.5f, 0);
    EXPECT_FALSE(pick(h, 30, 30, true));
    setviewport({0, 0, 64, 64, 0.0f, 1.0f});
    // No faces, no pick.
    modelspec none;
    ownedmodel empty(none);
    EXPECT_FALSE(pick(empty, 30, 30, true));
    // No context: IllegalStateException.
    currentcontext = nullptr;
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { pick(h, 30, 30); }));
    currentcontext = context;
}

TEST_F(picking, TransformedTriangles) {
    modelspec s;
    s.positions = {float4(2.7f, -2.7f, 0.5f, 1), float4(1, 2, 3, 1), float4(-4, 0, 9, 1),
                   float4(1e20f, -1e20f, -1.5f, 1)};
    s.face(0, 1, 2, 0);
    ownedmodel m(s);
    m.m->triangleindices = fill<4, 4>(m.arena, std::vector<int32_t>{0, 1, 2, 3, 0});
    m.m->trianglecount = 1;
    m.m->extraindexcount = 2;
    ASSERT_EQ(15, transformedtriangleints(*m.m));
    struct row {
        float matrix[16];
        int32_t expected[15];
    } rows[] = {
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
         {2, -2, 0, 1, 2, 3, -4, 0, 9, INT32_MIN, INT32_MIN, -1, 2, -2, 0}},
        // A quarter turn about z (x goes to y) and a translation (10, 20, 30).
        {{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1},
         {12, 22, 30, 8, 21, 33, 10, 16, 39, INT32_MIN, INT32_MIN, 28, 12, 22, 30}},
    };
    for (const row& r : rows) {
        alignas(16) float matrix[16];
        std::memcpy(matrix, r.matrix, sizeof matrix);
        int32_t out[16];
        std::fill(out, out + 16, 77);
        gettransformedtriangles(*m.m, matrix, out);
        for (int k = 0; k < 15; ++k) EXPECT_EQ(r.expected[k], out[k]) << k;
        EXPECT_EQ(77, out[15]);
    }
    // An empty list writes nothing.
    m.m->trianglecount = 0;
    m.m->extraindexcount = 0;
    int32_t untouched = 77;
    gettransformedtriangles(*m.m, identity, &untouched);
    EXPECT_EQ(77, untouched);
}
