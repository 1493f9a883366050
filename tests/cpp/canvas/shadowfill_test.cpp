// The shadow byte map's triangle fill against a per-byte reference written
// from the rules: rows from the top corner up to but not including the
// bottom one, columns from the truncated left edge up to but not including the
// truncated right edge, edges stepped by the ~12-bit reciprocal of the row
// count, rows and columns clipped to the map.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <random>
#include <vector>

#include "rastel/canvas/shadow.h"
#include "rastel/raster/rendertarget.h"

using namespace rastel;

namespace {

float rcp12(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }
int32_t trunc32(float x) { return _mm_cvttss_si32(_mm_set_ss(x)); }

struct point {
    int32_t row, column;
};

// Whether byte (r, c) of a map `rows` high and `width` wide is covered, for a
// triangle whose top corner is at row 0 or below (no rows skipped above the
// map): the edges are stepped one row at a time from the top corner.
bool covered(const point given[3], int32_t width, int32_t rows, int32_t r, int32_t c) {
    if (r < 0 || r >= rows || c < 0 || c >= width) return false;
    // Sort by row, later corner first on ties.
    point p[3] = {given[2], given[1], given[0]};
    std::stable_sort(p, p + 3, [](const point& a, const point& b) { return a.row < b.row; });
    const point &top = p[0], &middle = p[1], &bottom = p[2];
    if (r < top.row || r >= bottom.row) return false;
    auto step = [](point a, point b) {
        return static_cast<float>(b.column - a.column) *
               rcp12(std::max(static_cast<float>(b.row - a.row), 1e-6f));
    };
    float longstep = step(top, bottom), upperstep = step(top, middle), lowerstep = step(middle, bottom);
    bool longisleft = upperstep > longstep;
    float longx = static_cast<float>(top.column), shortx = longx;
    for (int32_t k = top.row; k < std::min(r, middle.row); ++k) {
        longx += longstep;
        shortx += upperstep;
    }
    if (r >= middle.row) {
        // The lower edge replaces the upper one, from the middle corner on.
        longisleft = longstep > lowerstep;
        shortx = static_cast<float>(middle.column);
        for (int32_t k = middle.row; k < r; ++k) {
            longx += longstep;
            shortx += lowerstep;
        }
    }
    float left = longisleft ? longx : shortx, right = longisleft ? shortx : longx;
    int32_t lx = std::max(trunc32(left), 0), rx = std::min(trunc32(right), width);
    return c >= lx && c < rx;
}

constexpr int guard = 64;

struct guardedmap {
    guardedmap(int32_t w, int32_t h) : width(w), rows(h), storage(guard + w * h + guard, 0xEE) {}
    uint8_t* map() { return storage.data() + guard; }
    void fill(const point p[3]) {
        fillbytetriangle(map(), width, rows, p[0].row, p[1].row, p[2].row, p[0].column, p[1].column,
                         p[2].column);
    }
    // Compares every byte with the reference; the guards keep their pattern.
    void expectmatches(const point p[3]) {
        for (int i = 0; i < guard; ++i) {
            ASSERT_EQ(0xEE, storage[i]) << "guard before the map";
            ASSERT_EQ(0xEE, storage[guard + width * rows + i]) << "guard after the map";
        }
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < width; ++c)
                ASSERT_EQ(covered(p, width, rows, r, c) ? 1 : 0, map()[r * width + c])
                    << "row " << r << " column " << c << " triangle (" << p[0].row << "," << p[0].column
                    << ") (" << p[1].row << "," << p[1].column << ") (" << p[2].row << "," << p[2].column << ")";
    }
    void clear() { std::fill(map(), map() + width * rows, 0); }
    int32_t width, rows;
    std::vector<uint8_t> storage;
};

}  // namespace

TEST(ShadowFill, HandWorkedTriangles) {
    guardedmap m(8, 8);
    std::fill(m.map(), m.map() + 64, 0);
    // A right triangle: rows 0..3 of the upper half; the long edge is vertical at column 0.
    point right[3] = {{0, 0}, {4, 0}, {4, 4}};
    m.fill(right);
    // Row r spans [0, trunc(r * step)); step = 4 * rcp(4) is just below 1 on some processors.
    float step = 4.0f * rcp12(4.0f);
    for (int r = 0; r < 8; ++r) {
        float x = 0;
        for (int k = 0; k < r; ++k) x += step;
        int expected = r < 4 ? trunc32(x) : 0;
        int count = 0;
        for (int c = 0; c < 8; ++c) count += m.map()[r * 8 + c];
        EXPECT_EQ(expected, count) << "row " << r;
    }
}

TEST(ShadowFill, DegenerateTrianglesWriteNothingOrOnlyTheirTopRow) {
    struct Case { point p[3]; int rowswritten; };
    const Case cases[] = {
        {{{2, 1}, {2, 5}, {2, 7}}, 0},  // all corners in one row
        {{{3, 3}, {3, 3}, {3, 3}}, 0},  // equal corners
        {{{1, 0}, {1, 8}, {2, 4}}, 1},  // one row high, flat top
    };
    for (const Case& c : cases) {
        guardedmap m(8, 6);
        m.clear();
        m.fill(c.p);
        m.expectmatches(c.p);
        int rows = 0;
        for (int r = 0; r < 6; ++r)
            rows += std::any_of(m.map() + r * 8, m.map() + r * 8 + 8, [](uint8_t b) { return b != 0; });
        EXPECT_EQ(c.rowswritten, rows);
    }
}

TEST(ShadowFill, RandomTrianglesMatchTheReferenceAndStayInsideTheMap) {
    std::mt19937 random(20261216);
    // Rows from 0 to past the bottom, columns on both sides of the map.
    std::uniform_int_distribution<int> rows(0, 30), inside(0, 24), anywhere(-40, 64);
    for (int t = 0; t < 3000; ++t) {
        guardedmap m(1 + t % 23, 1 + (t / 7) % 19);
        m.clear();
        auto& columns = t % 3 == 0 ? inside : anywhere;  // two thirds cross the sides
        point p[3];
        for (auto& q : p) q = {rows(random), columns(random)};
        m.fill(p);
        m.expectmatches(p);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(ShadowFill, RowsAboveTheMapAreSkippedWithTheEdgesPlaced) {
    // A triangle from row -10: its long edge is vertical at column 2, its right
    // edge widens by a column per row, so row r covers [2, 2 + r + 10) within
    // a column of rounding.
    guardedmap m(40, 8);
    m.clear();
    point p[3] = {{-10, 2}, {20, 2}, {20, 32}};
    m.fill(p);
    for (int r = 0; r < 8; ++r) {
        int count = 0;
        for (int c = 0; c < 40; ++c) count += m.map()[r * 40 + c];
        EXPECT_EQ(2, std::find(m.map() + r * 40, m.map() + r * 40 + 40, 1) - (m.map() + r * 40)) << r;
        EXPECT_NEAR(r + 10, count, 1) << r;
    }
    // The same triangle's lower half entirely above the map.
    guardedmap n(10, 4);
    n.clear();
    point q[3] = {{-30, 0}, {-20, 9}, {-5, 3}};
    n.fill(q);
    EXPECT_TRUE(std::all_of(n.map(), n.map() + 40, [](uint8_t b) { return b == 0; }));
}

TEST(ShadowFill, FarCornersNeverWriteOutside) {
    guardedmap m(16, 16);
    m.clear();
    point p[3] = {{-2000000000, -2000000000}, {2000000000, 5}, {3, 2000000000}};
    m.fill(p);
    for (int i = 0; i < guard; ++i) {
        EXPECT_EQ(0xEE, m.storage[i]);
        EXPECT_EQ(0xEE, m.storage[guard + 256 + i]);
    }
}

TEST(ShadowFill, OverlapsLeaveTheUnionAndTheRenderTargetIsUntouched) {
    guardedmap m(12, 12), a(12, 12), b(12, 12);
    m.clear();
    a.clear();
    b.clear();
    point p[3] = {{0, 0}, {10, 2}, {4, 11}}, q[3] = {{2, 9}, {11, 0}, {11, 11}};
    uint32_t* savedbuffer = currentcolourbuffer;
    int32_t savedstride = currentstride;
    m.fill(p);
    m.fill(q);
    a.fill(p);
    b.fill(q);
    for (int i = 0; i < 144; ++i) EXPECT_EQ(a.map()[i] | b.map()[i], m.map()[i]) << i;
    EXPECT_EQ(savedbuffer, currentcolourbuffer);
    EXPECT_EQ(savedstride, currentstride);
}
