// The setup and span frames on hand-worked cases: vertex order, truncated
// rows, the halves the filler walks (one call), viewport clipping of rows and
// columns, span ends and lane masks, and the depth test at equality.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "rastel/raster/depthtriangle.h"
#include "rastel/raster/gouraudtriangle.h"
#include "rastel/raster/screenprimitives.h"
#include "rastel/raster/setupframe.h"
#include "rastel/raster/spanframe.h"
#include "tests/cpp/raster/smalltarget.h"

using namespace rastel;
using rastertest::flattriangle;
using rastertest::smalltarget;

namespace {

struct halfcall {
    int32_t row, rows;
    float edges[4];
};
std::vector<halfcall> calls;   // each half with rows, as the filler takes it up
int fillercalls;

// Walks the halves as a filler does, drawing nothing: the row advances by
// each half's rows (the steps are 0 in these cases).
void recordhalves(spanrecord& s) {
    ++fillercalls;
    auto walk = [&s](int32_t rows) {
        if (rows > 0) calls.push_back({s.row, rows, {s.edges.lane[0], s.edges.lane[1], s.edges.lane[2], s.edges.lane[3]}});
        s.row += rows;
    };
    walk(s.rows);
    if (s.lower.rows > 0) {
        s.lower.begin(s);
        walk(s.lower.rows);
    }
}

std::vector<halfcall> halves(const trianglerecord& t) {
    calls.clear();
    fillercalls = 0;
    spanrecord s;
    setupframe<recordhalves>(t, s, noattributes{});
    // One call for the whole triangle, none when it has no rows.
    EXPECT_EQ(fillercalls, calls.empty() ? 0 : 1);
    return calls;
}

}  // namespace

TEST(RasterFrames, VertexOrderPutsTheLaterOfEqualRowsFirst) {
    struct orders { float y[3]; int top, middle, bottom; } cases[] = {
        {{0, 1, 2}, 0, 1, 2}, {{0, 2, 1}, 0, 2, 1}, {{1, 2, 0}, 2, 0, 1}, {{1, 0, 2}, 1, 0, 2},
        {{2, 0, 1}, 1, 2, 0}, {{2, 1, 0}, 2, 1, 0}, {{0, 0, 1}, 1, 0, 2}, {{5, 5, 5}, 2, 1, 0},
        {{1, 0, 0}, 2, 1, 0}, {{0, 1, 1}, 0, 2, 1},
    };
    for (const orders& c : cases) {
        trianglerecord t = flattriangle(0, c.y[0], 1, c.y[1], 2, c.y[2], 0.5f, 0);
        triangleorder o = ordertriangle(t);
        EXPECT_EQ(o.top, c.top) << c.y[0] << " " << c.y[1] << " " << c.y[2];
        EXPECT_EQ(o.middle, c.middle);
        EXPECT_EQ(o.bottom, c.bottom);
    }
}

TEST(RasterFrames, VertexOrderFollowsTheComparisonTreeForTiesAndNaN) {
    // The order as the three comparisons decide it top-down, a comparison
    // with a NaN being false.
    auto reference = [](const float (&y)[3]) -> std::array<int, 3> {
        if (y[1] > y[0]) {
            if (y[2] > y[1]) return {0, 1, 2};
            if (y[2] > y[0]) return {0, 2, 1};
            return {2, 0, 1};
        }
        if (y[2] > y[0]) return {1, 0, 2};
        if (y[2] > y[1]) return {1, 2, 0};
        return {2, 1, 0};
    };
    const float values[] = {0.0f, -0.0f, 1.5f, -3.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float a : values)
        for (float b : values)
            for (float c : values) {
                const float y[3] = {a, b, c};
                trianglerecord t = flattriangle(0, a, 1, b, 2, c, 0.5f, 0);
                triangleorder o = ordertriangle(t);
                std::array<int, 3> expected = reference(y);
                SCOPED_TRACE(::testing::Message() << a << " " << b << " " << c);
                EXPECT_EQ(o.top, expected[0]);
                EXPECT_EQ(o.middle, expected[1]);
                EXPECT_EQ(o.bottom, expected[2]);
                // A NaN row truncates to the 32-bit integer indefinite.
                auto row = [](float v) -> int64_t { return v != v ? INT32_MIN : static_cast<int64_t>(v); };
                EXPECT_EQ(o.rtop, row(y[expected[0]]));
                EXPECT_EQ(o.rmid, row(y[expected[1]]));
                EXPECT_EQ(o.rbot, row(y[expected[2]]));
            }
}

TEST(RasterFrames, RowsTruncateTowardZero) {
    trianglerecord t = flattriangle(0, -0.5f, 4, 2.9f, 0, 5.99f, 0.5f, 0);
    triangleorder o = ordertriangle(t);
    EXPECT_EQ(o.rtop, 0);
    EXPECT_EQ(o.rmid, 2);
    EXPECT_EQ(o.rbot, 5);
}

TEST(RasterFrames, HalvesAndRowClipping) {
    smalltarget target(16, 16);
    struct cases { const char* name; trianglerecord t; std::vector<std::pair<int, int>> expected; } table[] = {
        {"one row: nothing", flattriangle(0, 3.1f, 9, 3.7f, 4, 3.0f, 0.5f, 0), {}},
        {"flat top: lower half only", flattriangle(0, 2, 10, 2, 5, 9, 0.5f, 0), {{2, 7}}},
        {"flat bottom: upper half only", flattriangle(5, 2, 0, 9, 10, 9, 0.5f, 0), {{2, 7}}},
        {"both halves", flattriangle(5, 1, 0, 4, 10, 9, 0.5f, 0), {{1, 3}, {4, 5}}},
        {"bottom row not drawn, clipped at the viewport's end", flattriangle(5, 10, 0, 12, 10, 30, 0.5f, 0),
         {{10, 2}, {12, 4}}},
        {"above the viewport", flattriangle(0, -9, 5, -5, 9, -1, 0.5f, 0), {}},
        {"below the viewport", flattriangle(0, 16, 5, 20, 9, 18, 0.5f, 0), {}},
        {"crossing the top, upper half skipped", flattriangle(5, -8, 0, -2, 10, 6, 0.5f, 0), {{0, 6}}},
        {"crossing the top in the upper half", flattriangle(5, -8, 0, 3, 10, 6, 0.5f, 0), {{0, 3}, {3, 3}}},
    };
    for (const cases& c : table) {
        SCOPED_TRACE(c.name);
        std::vector<halfcall> got = halves(c.t);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].row, c.expected[i].first);
            EXPECT_EQ(got[i].rows, c.expected[i].second);
        }
    }
}

TEST(RasterFrames, CrossingTheTopAdvancesTheEdgesBySkippedRows) {
    smalltarget target(16, 16);
    target.bind(true, true);
    viewport.y = 4;
    // Long edge x 0 -> 0 (left), upper edge x 0 -> 8 over 8 rows, depth 0.2 -> 0.6.
    trianglerecord t = flattriangle(0, 0, 8, 8, 0, 12, 0.2f, 0);
    t.vertices[1].lane[2] = 0.6f;
    std::vector<halfcall> got = halves(t);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].row, 4);
    float upperx = 8.0f * _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(8.0f)));
    float upperz = (0.6f - 0.2f) * _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(8.0f)));
    EXPECT_EQ(got[0].edges[0], 0.0f);
    EXPECT_EQ(got[0].edges[2], 0.0f + 4.0f * upperx);
    EXPECT_EQ(got[0].edges[3], 0.2f + 4.0f * upperz);
}

TEST(RasterFrames, SpanEndsRoundHalvesToEvenAndExcludeTheRightEnd) {
    // Rows 0-3 of a parallelogram-like triangle whose left and right edges are
    // vertical: x from 2.5 (rounds to 2) to 7.5 (rounds to 8), so pixels 2..7.
    smalltarget target(16, 8);
    filltriangle2d(flattriangle(2.5f, 0, 7.5f, 0, 7.5f, 4, 0.5f, 0xFF00FF00u));
    filltriangle2d(flattriangle(2.5f, 0, 2.5f, 4, 7.5f, 4, 0.5f, 0xFF00FF00u));
    for (int x = 0; x < 16; ++x) EXPECT_EQ(target.at(x, 1) == 0xFF00FF00u, x >= 2 && x < 8) << x;
    // 3.5 rounds to 4, 4.5 to 4: an empty span.
    smalltarget empty(16, 8);
    filltriangle2d(flattriangle(3.5f, 0, 4.5f, 0, 4.5f, 4, 0.5f, 1));
    filltriangle2d(flattriangle(3.5f, 0, 3.5f, 4, 4.5f, 4, 0.5f, 1));
    EXPECT_EQ(empty.countcolour(1), 0);
}

TEST(RasterFrames, LaneMasksOfShortSpans) {
    // One pixel at column 3 (address 12 modulo 16) and two pixels from column
    // 5 (lane 1): only those change, in every row of the span.
    struct spans { float x0, x1; int first, last; } table[] = {{3, 4, 3, 3}, {5, 7, 5, 6}, {4, 12, 4, 11}, {1, 14, 1, 13}};
    for (const spans& c : table) {
        smalltarget target(16, 4, 0x11111111u, 0.5f);
        trianglerecord a = flattriangle(c.x0, 0, c.x1, 0, c.x1, 3, 0.25f, 0xFFAABBCCu);
        trianglerecord b = flattriangle(c.x0, 0, c.x0, 3, c.x1, 3, 0.25f, 0xFFAABBCCu);
        for (auto draw : {choosegouraudtriangle(false, false, buffers::colourdepth, alphamode::opaque)}) {
            draw(a);
            draw(b);
        }
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x) {
                bool inside = y < 3 && x >= c.first && x <= c.last;
                EXPECT_EQ(target.at(x, y), inside ? 0xFFAABBCCu : 0x11111111u) << x << "," << y;
                EXPECT_EQ(target.depthat(x, y), inside ? 0.25f : 0.5f) << x << "," << y;
            }
    }
}

TEST(RasterFrames, EqualDepthPassesTheTest) {
    struct cases { const char* name; float stored; bool drawn; } table[] = {
        {"equal", 0.5f, true}, {"nearer stored", 0.49999997f, false}, {"farther stored", 0.50000006f, true}};
    for (const cases& c : table) {
        SCOPED_TRACE(c.name);
        smalltarget target(8, 4, 0, c.stored);
        // Flat depth 0.5 over the whole row: dz is exactly 0.
        trianglerecord t = flattriangle(0, 0, 8, 0, 0, 4, 0.5f, 0xFF123456u);
        drawgouraudtriangle<false, false, buffers::colourdepth, alphamode::opaque>(t);
        EXPECT_EQ(target.at(0, 0), c.drawn ? 0xFF123456u : 0u);
        EXPECT_EQ(target.depthat(0, 0), c.drawn ? 0.5f : c.stored);
        smalltarget depthonly(8, 4, 0, c.stored);
        depthonly.bind(false, true);
        t.vertices[0].lane[2] = t.vertices[1].lane[2] = t.vertices[2].lane[2] = 0.5f;
        drawdepthtriangle(t);
        EXPECT_EQ(depthonly.depthat(1, 1), c.drawn ? 0.5f : c.stored);
    }
}
