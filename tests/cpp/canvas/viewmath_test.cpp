// Camera and fog arithmetic against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "rastel/canvas/viewmath.h"
#include "rastel/raster/rendertarget.h"

using namespace rastel;

namespace {

struct alignas(16) matrix {
    float e[16];
};

matrix identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

// A perspective projection for row vectors: x and y scaled by 1, w = view z,
// z mapped so that view depth n gives clip z == -w and f gives z == w.
matrix perspective(float n, float f) {
    float a = (f + n) / (f - n), b = -2.0f * f * n / (f - n);
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, a, 1, 0, 0, b, 0}};
}

// Relative error of the reciprocal-square-root estimate is at most 1.5 * 2^-12.
constexpr float estimate = 1.5f / 4096.0f;

float side(const float4& plane, float x, float y, float z) {
    return plane.x * x + plane.y * y + plane.z * z + plane.w;
}

}  // namespace

TEST(ViewMath, IdentityPlanesAreTheUnitCube) {
    float4 planes[6];
    matrix m = identity();
    extractfrustumplanes(planes, m.e);
    const float expected[6][4] = {{1, 0, 0, 1},  {-1, 0, 0, 1}, {0, 1, 0, 1},
                                  {0, -1, 0, 1}, {0, 0, 1, 1},  {0, 0, -1, 1}};
    for (int p = 0; p < 6; ++p)
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_NEAR(expected[p][lane], planes[p][lane], estimate) << "plane " << p << " lane " << lane;
}

TEST(ViewMath, PointsJustInsideAndOutsideEachPlaneOfAViewAndProjection) {
    // View: the camera moved to z = -10 (world points move +10 in z).
    matrix view = identity();
    view.e[14] = 10.0f;
    matrix projection = perspective(1.0f, 100.0f);
    matrix product;
    multiplymatrices(product.e, view.e, projection.e);
    float4 planes[6];
    extractfrustumplanes(planes, product.e);
    // World z = 40 is view depth 50, where the frustum spans x, y in [-50, 50].
    struct Case { int plane; float x, y, z; bool inside; };
    const Case cases[] = {
        {0, -49.5f, 0, 40, true},  {0, -50.5f, 0, 40, false},  // w + x: left
        {1, 49.5f, 0, 40, true},   {1, 50.5f, 0, 40, false},   // w - x: right
        {2, 0, -49.5f, 40, true},  {2, 0, -50.5f, 40, false},  // w + y
        {3, 0, 49.5f, 40, true},   {3, 0, 50.5f, 40, false},   // w - y
        {4, 0, 0, -8.9f, true},    {4, 0, 0, -9.1f, false},    // near at view depth 1
        {5, 0, 0, 89.9f, true},    {5, 0, 0, 90.1f, false},    // far at view depth 100
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, side(planes[c.plane], c.x, c.y, c.z) >= 0.0f)
            << "plane " << c.plane << " point " << c.x << "," << c.y << "," << c.z;
}

TEST(ViewMath, ProductGroupsTheTermsInTheFixedOrder) {
    matrix a, b, product;
    for (int i = 0; i < 16; ++i) {
        a.e[i] = 0.1f * static_cast<float>(i + 1) - 0.77f;
        b.e[i] = 1.3f - 0.07f * static_cast<float>(i * i);
    }
    multiplymatrices(product.e, a.e, b.e);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            volatile float wy = a.e[4 * r + 3] * b.e[12 + c] + a.e[4 * r + 1] * b.e[4 + c];
            volatile float zx = a.e[4 * r + 2] * b.e[8 + c] + a.e[4 * r + 0] * b.e[c];
            float expected = wy + zx;
            EXPECT_EQ(expected, product.e[4 * r + c]) << r << "," << c;
        }
}

TEST(ViewMath, ProjectedDepthUsesTheViewportMapping) {
    viewportscale = float4(320, 240, 0.5f, 1);
    viewportoffset = float4(320, 240, 0.5f, 0);
    matrix projection = perspective(1.0f, 100.0f);
    // View depth 100 maps to clip z = w: NDC 1, screen depth 1.0.
    EXPECT_FLOAT_EQ(1.0f, projecteddepth(projection.e, 100.0f));
    // View depth 1: NDC -1, screen depth 0; halfway in NDC at 2fn/(f+n).
    EXPECT_NEAR(0.0f, projecteddepth(projection.e, 1.0f), 1e-6f);
    EXPECT_NEAR(0.5f, projecteddepth(projection.e, 200.0f / 101.0f), 1e-6f);
    // Behind the camera (w < 0) the depth keeps the sign of the projected z.
    EXPECT_LT(projecteddepth(projection.e, -5.0f), 0.0f);
    viewportscale = float4();
    viewportoffset = float4();
}

TEST(ViewMath, ColourVectorsAreBytesTimes256InBlueGreenRedAlpha) {
    float4 v = colourvector(0xFF102030u);
    EXPECT_EQ(0x30 * 256.0f, v.x);
    EXPECT_EQ(0x20 * 256.0f, v.y);
    EXPECT_EQ(0x10 * 256.0f, v.z);
    EXPECT_EQ(65280.0f, v.w);
}

TEST(ViewMath, ShadowShiftIsTheFloorOfTheLogarithm) {
    const int32_t sizes[][2] = {{1, 0}, {0, 0}, {-8, 0}, {2, 1}, {8, 3}, {100, 6}, {INT32_MAX, 30}};
    for (auto& s : sizes) EXPECT_EQ(s[1], shadowshiftfor(s[0])) << s[0];
}

TEST(ViewMath, TruncationIsTheProcessorsConversion) {
    EXPECT_EQ(256, simd::truncatetoint(256.9f));
    EXPECT_EQ(-3, simd::truncatetoint(-3.7f));
    EXPECT_EQ(INT32_MIN, simd::truncatetoint(INFINITY));
    EXPECT_EQ(INT32_MIN, simd::truncatetoint(NAN));
    EXPECT_EQ(INT32_MIN, simd::truncatetoint(3e9f));
}
