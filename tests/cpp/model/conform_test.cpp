// Conforming models to the ground: the height sample by hand on grounds of
// distinct heights (square and not), the quiet returns, each mode's rule,
// the tilt, the per-vertex cell tests and the zero divisors.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modelfixture.h"
#include "rastel/ground/ground.h"
#include "rastel/model/functionmask.h"
#include "rastel/util/exception/exception.h"

using namespace rastel;

namespace {

constexpr uint32_t xyz = FM_CHANGE_X | FM_CHANGE_Y | FM_CHANGE_Z;

// A ground of width x height tiles with heights[x][z] (x-major, rows of
// height + 1), in its own arena.
struct testground {
    memorymanager arena{1 << 16};
    std::unique_ptr<ground> g;
    testground(int32_t width, int32_t height, int32_t tilesize, const std::vector<int32_t>& heights) {
        g = std::make_unique<ground>(&arena, width, height, heights.data(), heights.data(), tilesize, 0);
    }
    template <class F>
    static testground of(int32_t width, int32_t height, int32_t tilesize, F h) {
        std::vector<int32_t> flat;
        for (int32_t x = 0; x <= width; ++x)
            for (int32_t z = 0; z <= height; ++z) flat.push_back(h(x, z));
        return testground(width, height, tilesize, flat);
    }
    const ground& operator*() const { return *g; }
};

testground level(int32_t width, int32_t height, int32_t tilesize, int32_t value) {
    return testground::of(width, height, tilesize, [=](int32_t, int32_t) { return value; });
}

// 3 x 3 tiles of 4, heights by vertex (x, z): distinct, some negative.
const std::vector<int32_t> distinct = {0,  40,  80,   120,  //
                                       8,  60,  100,  130,  //
                                       16, -64, -124, 160,  //
                                       20, 70,  130,  170};

class conform : public ::testing::Test {
protected:
    memorymanager arena{1 << 16};

    ownedmodel mesh(const std::vector<float4>& points, uint32_t mask = xyz, int32_t normalcount = -1) {
        meshspec s;
        s.positions = points;
        s.functionmask = mask;
        s.normalcount = normalcount;
        return buildmesh(arena, s);
    }
    static std::vector<float> ys(const model& m) {
        std::vector<float> out;
        for (int32_t i = 0; i < m.vertexcount; ++i) out.push_back(m.positiondata()[i].y);
        return out;
    }
    static std::vector<float4> positions(const model& m) {
        return std::vector<float4>(m.positiondata(), m.positiondata() + m.vertexcount);
    }
    static bool same(const std::vector<float4>& a, const model& m) {
        for (int32_t i = 0; i < m.vertexcount; ++i) {
            const float4& p = m.positiondata()[i];
            if (a[size_t(i)].x != p.x || a[size_t(i)].y != p.y || a[size_t(i)].z != p.z) return false;
        }
        return true;
    }
};

}  // namespace

// Mode 1 at y0 = 0 sets each y to the sample: corners, edge midpoints, an
// inner point, a negative result floored by the shift (-18 >> 2 = -5), and
// coordinates truncated toward zero before the position is added.
TEST_F(conform, SampleByHand) {
    testground g(3, 3, 4, distinct);
    ownedmodel m = mesh({float4(4, 0, 0, 1), float4(0, 0, 4, 1), float4(2, 0, 0, 1), float4(4, 0, 6, 1),
                         float4(5.9f, 0, 5.9f, 1), float4(6, 0, 5, 1)});
    m->conformtoground(1, 0, *g, nullptr, 0, 0, 0);
    EXPECT_EQ((std::vector<float>{8, 40, 4, 80, 32, -5}), ys(*m));
    EXPECT_EQ(0, m->boundsvalid);

    // Placed at x = 1: -0.5 truncates to 0 (sample x 1), 4 samples x 5.
    ownedmodel n = mesh({float4(-0.5f, 0, 0, 1), float4(4, 0, 0, 1)});
    n->conformtoground(1, 0, *g, nullptr, 1, 0, 0);
    EXPECT_EQ((std::vector<float>{2, 10}), ys(*n));
}

// Width 4, height 2: vertex (x, z) at x * 3 + z. (11, 3) lies in cell (2,
// 0): a = (20 + 3 x 30) >> 2 = 27, b = (23 + 3 x 33) >> 2 = 30, h = (27 + 3
// x 30) >> 2 = 29.
TEST_F(conform, GroundWiderThanTall) {
    testground g = testground::of(4, 2, 4, [](int32_t x, int32_t z) { return 10 * x + 3 * z; });
    ownedmodel m = mesh({float4(11, 0, 3, 1), float4(0, 0, 0, 1)});
    m->conformtoground(1, 0, *g, nullptr, 0, 0, 0);
    EXPECT_EQ((std::vector<float>{29, 0}), ys(*m));
}

TEST_F(conform, QuietReturnsAndModeRules) {
    struct row {
        const char* what;
        int32_t mode, param;
        std::vector<float4> points;
        int32_t x, y, z;
        bool secondground;
        std::vector<float> expected;  // empty: unchanged, bounds still valid
    } rows[] = {
        {"footprint touching the last tile in x", 1, 0, {float4(0, 0, 0, 1), float4(8, 0, 0, 1)}, 0, 0, 0, false, {}},
        {"footprint touching the last tile in z", 1, 0, {float4(0, 0, 0, 1), float4(0, 0, 8, 1)}, 0, 0, 0, false, {}},
        {"footprint left of the grid", 1, 0, {float4(0, 0, 0, 1)}, -1, 0, 0, false, {}},
        {"corners flat at y, a hill between", 1, 0, {float4(0, 0, 0, 1), float4(7, 0, 7, 1)}, 0, 50, 0, false, {}},
        {"mode 1 moves by h - y0", 1, 0, {float4(0, 0, 0, 1), float4(3, -5, 7, 1)}, 0, 10, 0, false, {20, 15}},
        {"mode 1 with h = y0 is flat", 1, 0, {float4(0, 0, 0, 1), float4(3, -5, 7, 1)}, 0, 30, 0, false, {}},
        // r = (y << 16) / miny: 0, 65536 and 32768; (32768 x 30) / 65536 = 15.
        {"mode 2: y = 0 fully, miny not, halfway half", 2, 65536,
         {float4(0, 0, 0, 1), float4(1, -100, 1, 1), float4(2, -50, 2, 1)}, 0, 0, 0, false, {30, -100, -35}},
        {"mode 3 with param 0 lifts to h(x, z)", 3, 0, {float4(-2, 0, 0, 1), float4(2, 7, 2, 1)}, 4, 10, 4, false,
         {50, 57}},
        {"mode 4 without a second ground", 4, 0, {float4(0, 0, 0, 1), float4(1, -5, 1, 1)}, 0, 0, 0, false, {}},
        {"mode 5 without a second ground", 5, 0, {float4(0, 0, 0, 1), float4(1, -5, 1, 1)}, 0, 0, 0, false, {}},
        {"mode 4 off the first ground, on the second", 4, 0, {float4(0, 0, 0, 1), float4(1, -5, 1, 1)}, 40, 0, 40,
         true, {12, 7}},
        {"mode 2 with miny 0", 2, 65536, {float4(0, 0, 0, 1), float4(1, 5, 1, 1)}, 0, 0, 0, false, {}},
        {"mode 2 with param 0", 2, 0, {float4(0, 0, 0, 1), float4(1, -5, 1, 1)}, 0, 0, 0, false, {}},
        {"mode 5 with maxy = miny", 5, 0, {float4(0, 3, 0, 1), float4(1, 3, 1, 1)}, 0, 0, 0, true, {}},
    };
    // The first ground: 3 x 3 tiles of 4, level at 30; for the flat row at
    // 50 with a hill of 99 at vertex (1, 1); for mode 3 the distinct heights.
    // The second: 20 x 20 tiles of 4, level at 7.
    for (const row& r : rows) {
        testground first = testground::of(3, 3, 4, [&](int32_t x, int32_t z) {
            if (r.mode == 3) return distinct[size_t(x * 4 + z)];
            if (r.y == 50) return x == 1 && z == 1 ? 99 : 50;
            return 30;
        });
        testground second = level(20, 20, 4, 7);
        ownedmodel m = mesh(r.points);
        m->calculatebounds();
        const std::vector<float4> before = positions(*m);
        m->conformtoground(r.mode, r.param, *first, r.secondground ? &*second : nullptr, r.x, r.y, r.z);
        if (r.expected.empty()) {
            EXPECT_TRUE(same(before, *m)) << r.what;
            EXPECT_EQ(1, m->boundsvalid) << r.what;
        } else {
            EXPECT_EQ(r.expected, ys(*m)) << r.what;
            EXPECT_EQ(0, m->boundsvalid) << r.what;
        }
    }
}

TEST_F(conform, OtherModesOnlyMarkTheBoundsStale) {
    testground g = level(3, 3, 4, 30);
    for (int32_t mode : {0, 6, -1}) {
        ownedmodel m = mesh({float4(0, 0, 0, 1), float4(3, -5, 3, 1)});
        m->calculatebounds();
        const std::vector<float4> before = positions(*m);
        m->conformtoground(mode, 0, *g, nullptr, 0, 0, 0);
        EXPECT_TRUE(same(before, *m)) << mode;
        EXPECT_EQ(0, m->boundsvalid) << mode;
    }
}

TEST_F(conform, MissingBitsRaiseBeforeAnyChange) {
    testground g = level(3, 3, 4, 30);
    struct row {
        int32_t mode;
        uint32_t mask;
    } rows[] = {{1, FM_CHANGE_X | FM_CHANGE_Z}, {3, FM_CHANGE_Y | FM_CHANGE_Z}, {3, FM_CHANGE_X | FM_CHANGE_Y},
                {0, 0}};
    for (const row& r : rows) {
        ownedmodel m = mesh({float4(0, 0, 0, 1), float4(3, -5, 3, 1)}, r.mask);
        const std::vector<float4> before = positions(*m);
        try {
            m->conformtoground(r.mode, 0, *g, nullptr, 0, 0, 0);
            ADD_FAILURE() << "mode " << r.mode << " mask " << r.mask;
        } catch (Exception* e) {
            EXPECT_NE(nullptr, dynamic_cast<IllegalStateException*>(e));
            delete e;
        }
        EXPECT_TRUE(same(before, *m));
        EXPECT_EQ(0, m->boundsvalid);  // not even computed
    }
}

// Heights 100 per tile along z. Mode 3, size z 8 at (4, 4): h1 = h2 = 0 and
// h3 = h4 = 200, d = -200: atan2(-200, 8) gives angle 12393, which limit
// byte 1 (64) turns into 16320; the model then rises by 200 >> 1 = 100.
TEST_F(conform, TiltAngleLimitAndLift) {
    testground g = testground::of(4, 4, 4, [](int32_t, int32_t z) { return 100 * z; });
    const std::vector<float4> points = {float4(0, 0, 0, 1), float4(0, 0, 2, 1), float4(0, 5, 1, 1)};
    for (int32_t limitbyte : {0, 1}) {
        ownedmodel m = mesh(points);
        m->conformtoground(3, 2 << 8 | limitbyte << 16, *g, nullptr, 4, 0, 4);
        ownedmodel expected = mesh(points);
        expected->rotatex(limitbyte == 0 ? 12393 : 16320);
        expected->translate(0, 100, 0);
        EXPECT_TRUE(same(positions(*expected), *m)) << limitbyte;
        EXPECT_EQ(0, m->boundsvalid);
    }
    // A sample square reaching the last tile changes nothing: z + 4 + 4 = 16.
    ownedmodel m = mesh(points);
    m->calculatebounds();
    m->conformtoground(3, 2 << 8, *g, nullptr, 4, 0, 8);
    EXPECT_TRUE(same(points, *m));
    EXPECT_EQ(1, m->boundsvalid);
}

// Vertices 0 and 1 are the footprint; 2 to 4 lie beyond normalcount and
// conform only where their cell passes: mode 1 takes cells 0 .. 2, mode 2
// 0 .. 1.
TEST_F(conform, VerticesBeyondNormalcountPassTheirCell) {
    testground g = level(3, 3, 4, 30);
    const std::vector<float4> points = {float4(0, -10, 0, 1), float4(3, -20, 3, 1), float4(9, -10, 1, 1),
                                        float4(1, -10, 12, 1), float4(-0.5f, -10, 1, 1)};
    ownedmodel one = mesh(points, xyz, 2);
    one->conformtoground(1, 0, *g, nullptr, 0, 0, 0);
    EXPECT_EQ((std::vector<float>{20, 10, 20, -10, 20}), ys(*one));  // -0.5 truncates to 0
    ownedmodel two = mesh(points, xyz, 2);
    two->conformtoground(2, 65536, *g, nullptr, 0, 0, 0);
    // r = (y << 16) / -20: -10 gives 32768, moved by 15; -20 not at all.
    EXPECT_EQ((std::vector<float>{5, -20, -10, -10, 5}), ys(*two));
}

// A vertex beyond normalcount at -32768 over miny -1: (-32768 << 16) / -1
// wraps to INT_MIN instead of faulting; r < param, and ((65536 - INT_MIN) x
// 1) / 65536 = -32767 is added.
TEST_F(conform, QuotientsWrap) {
    testground g = level(3, 3, 4, 1);
    ownedmodel m = mesh({float4(0, -1, 0, 1), float4(1, 0, 1, 1), float4(2, -32768, 2, 1)}, xyz, 2);
    m->conformtoground(2, 65536, *g, nullptr, 0, 0, 0);
    EXPECT_EQ((std::vector<float>{-1, 1, -65535}), ys(*m));
}

// The second ground is sampled by its own layout: 2 x 5 tiles of 8, heights
// 10 i + 8 j at vertex (i, j), element i x 6 + j. (4, 12) lies in its cell
// (0, 1): a = (8 x 4 + 18 x 4) >> 3 = 13, b = (16 x 4 + 26 x 4) >> 3 = 21, h
// = (13 x 4 + 21 x 4) >> 3 = 17; (7, 3): a = 70 >> 3 = 8, b = (8 + 7 x 18)
// >> 3 = 16, h = (8 x 5 + 16 x 3) >> 3 = 11.
TEST_F(conform, SecondGroundOfAnotherSize) {
    testground first = level(5, 5, 4, 0);
    testground second = testground::of(2, 5, 8, [](int32_t x, int32_t z) { return 10 * x + 8 * z; });
    ownedmodel m = mesh({float4(0, 0, 0, 1), float4(4, 0, 12, 1), float4(7, 0, 3, 1)});
    m->calculatebounds();
    // Mode 4: y + (h2 - y0) + (maxy - miny) with a flat model.
    m->conformtoground(4, 0, *first, &*second, 0, 0, 0);
    EXPECT_EQ((std::vector<float>{0, 17, 11}), ys(*m));
    // Mode 5 on the other size: h - h2 - param with the first ground at 0.
    ownedmodel n = mesh({float4(0, 0, 0, 1), float4(4, 256, 12, 1), float4(7, 0, 3, 1)});
    n->conformtoground(5, 1, *first, &*second, 0, 0, 0);
    // share = (256 << 8) / 256 = 256 at the top: (256 x (0 - 17 - 1)) >> 8 =
    // -18, minus (0 - 0); the other two have share 0.
    EXPECT_EQ((std::vector<float>{0, -18, 0}), ys(*n));
}

// Bounds left valid by a translation: the footprint still says (0 .. 3) but
// the vertices sit at 10 and 13. Cell 3 of the one at 13 is off the grid:
// it stays; the one at 10 (cell 2) conforms.
TEST_F(conform, StaleBoundsAfterATranslation) {
    testground g = level(3, 3, 4, 30);
    ownedmodel m = mesh({float4(0, 0, 1, 1), float4(3, 0, 1, 1)});
    m->calculatebounds();
    m->translate(10, 0, 0);
    ASSERT_EQ(1, m->boundsvalid);
    m->conformtoground(1, 0, *g, nullptr, 0, 0, 0);
    EXPECT_EQ((std::vector<float>{30, 0}), ys(*m));
}
