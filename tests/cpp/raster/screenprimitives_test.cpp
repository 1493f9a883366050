// The render state's screen triangle and thick line.
#include <gtest/gtest.h>

#include <climits>

#include "rastel/raster/screenprimitives.h"
#include "tests/cpp/raster/smalltarget.h"

using namespace rastel;
using rastertest::smalltarget;

namespace {

// The rectangle of pixels holding `colour`, or an empty one.
struct box {
    // Starting at INT_MAX and INT_MIN lets the first matching pixel set all four bounds, and
    // leaves a colour that never appears equal to the default box{}.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN, count = 0;
    bool operator==(const box&) const = default;
};
// Scans every pixel, so count is the number of matches anywhere, not just the bounding box. A
// shape with the right bounds but holes has a smaller count than rect gives and fails the
// comparison.
box extent(smalltarget& t, uint32_t colour) {
    box b;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            if (t.at(x, y) == colour) {
                b.left = std::min(b.left, x); b.right = std::max(b.right, x);
                b.top = std::min(b.top, y); b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}
// Bounds are inclusive, so rect(10, 18, 29, 21) covers 20 x 4 = 80 pixels.
box rect(int left, int top, int right, int bottom) {
    return {left, top, right, bottom, (right - left + 1) * (bottom - top + 1)};
}

}  // namespace

TEST(RasterThickLine, AxisLinesCoverWholeRowsAndColumns) {
    const uint32_t ink = 0x80FF0000u;
    // The end at x1 = 30 is not drawn, giving columns 10..29. Widths 4 and 3 both give rows
    // 18..21, widths 2 and 1 give rows 19..20. Clip offsets of 5 move the box by -5 on each axis.
    struct cases { int x0, y0, x1, y1, width, clipleft, cliptop; box expected; } table[] = {
        {10, 20, 30, 20, 4, 0, 0, rect(10, 18, 29, 21)},
        {10, 20, 30, 20, 3, 0, 0, rect(10, 18, 29, 21)},
        {10, 20, 30, 20, 2, 0, 0, rect(10, 19, 29, 20)},
        {10, 20, 30, 20, 1, 0, 0, rect(10, 19, 29, 20)},
        {10, 20, 30, 20, 4, 5, 5, rect(5, 13, 24, 16)},
        {30, 20, 10, 20, 4, 0, 0, rect(10, 18, 29, 21)},   // reversed: the same quad
        {20, 5, 20, 25, 4, 0, 0, rect(18, 5, 21, 24)},
        {10, 20, 10, 20, 9, 0, 0, box{}},                 // coinciding end points
        {10, 20, 30, 20, 0, 0, 0, box{}},                 // width 0
    };
    for (const auto& c : table) {
        smalltarget target(48, 40);
        drawthickline(target.colour, c.clipleft, c.cliptop, c.x0, c.y0, c.x1, c.y1, ink, c.width);
        box got = extent(target, ink);
        EXPECT_TRUE(got == c.expected) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1 << " width "
                                       << c.width << ": got " << got.left << "," << got.top << " - " << got.right
                                       << "," << got.bottom << " (" << got.count << ")";
        // Every pixel is either ink or the untouched background 0, so nothing beyond the box was
        // written in another colour.
        EXPECT_EQ(target.countcolour(ink) + target.countcolour(0), 48 * 40);
    }
}

TEST(RasterThickLine, NoColourBufferDrawsNothing) {
    smalltarget target(16, 16);
    target.bind(false, true);
    // The depth buffer is bound but must stay empty, since the line writes colour only.
    drawthickline(nullptr, 0, 0, 1, 1, 12, 12, 0xFFFFFFFFu, 5);
    EXPECT_EQ(target.countcolour(0), 256);
    EXPECT_EQ(target.depthat(6, 6), emptydepth);
}

// End points and widths far beyond 16 bits: the arithmetic does not wrap,
// and nothing outside the viewport is written.
TEST(RasterThickLine, HugeValuesStayInsideTheViewport) {
    const int values[] = {INT_MIN, INT_MIN + 1, -2000000000, -40000, -1, 0, 7, 40000, 2000000000, INT_MAX};
    smalltarget target(32, 24, 0x01010101u);
    // Narrows the viewport to columns 4..23 and rows 3..17, the rectangle the inside test below
    // checks.
    viewport = {4, 3, 20, 15, 0.0f, 1.0f};
    int drawn = 0;
    for (int a : values)
        for (int b : values)
            for (int width : {1, 40000, INT_MAX, -7}) {
                // The three calls put the extreme values into the x ends, the y ends and the clip
                // offsets in turn, each with normal, huge and negative widths.
                drawthickline(target.colour, 0, 0, a, 10, b, 12, 0xFFFFFFFFu, width);
                drawthickline(target.colour, 0, 0, 12, a, 8, b, 0xFFFFFFFFu, width);
                drawthickline(target.colour, a, b, 12, 12, 14, 3, 0xFFFFFFFFu, width);
            }
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            bool inside = x >= 4 && x < 24 && y >= 3 && y < 18;
            if (!inside) {
                EXPECT_EQ(target.at(x, y), 0x01010101u) << x << "," << y;
            }
            drawn += target.at(x, y) == 0xFFFFFFFFu;
        }
    // Confirms at least one call drew inside the viewport, so the check on the outside pixels
    // cannot pass only because nothing was drawn.
    EXPECT_GT(drawn, 0);
}

TEST(RasterScreenTriangle, EitherWindingDrawsTheSamePixels) {
    const uint32_t c = 0xFF336699u;
    smalltarget a(40, 40), b(40, 40);
    a.bind(true, true);
    // The same triangle with its last two vertices swapped, which reverses the winding.
    drawscreengouraud(10, 10, 30, 10, 10, 30, c, c, c);
    b.bind(true, true);
    drawscreengouraud(10, 10, 10, 30, 30, 10, c, c, c);
    // Legs along x = 10 and y = 10, hypotenuse x + y = 40: row r holds columns 10 .. 39 - r.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Row 10 holds columns 10..29 and row 29 only column 10. The hypotenuse's pixels are
            // excluded.
            bool inside = y >= 10 && y < 30 && x >= 10 && x < 40 - y;
            EXPECT_EQ(a.at(x, y), inside ? c : 0u) << x << "," << y;
            EXPECT_EQ(b.at(x, y), a.at(x, y)) << x << "," << y;
            EXPECT_EQ(a.depthat(x, y), emptydepth);   // tested at depth 0, never written
        }
}

TEST(RasterScreenTriangle, BuffersDecideTheDraw) {
    const uint32_t c = 0xFFFFFFFFu;
    // Stored depth 0.0 still passes (0.0 <= 0.0); a negative one hides the triangle.
    smalltarget zero(16, 16, 0, 0.0f);
    // Stored depth 0.0 is not less than the tested depth 0, so the triangle is drawn.
    drawscreengouraud(0, 0, 16, 0, 0, 16, c, c, c);
    EXPECT_EQ(zero.at(2, 2), c);
    smalltarget negative(16, 16, 0, -1.0f);
    drawscreengouraud(0, 0, 16, 0, 0, 16, c, c, c);
    // A stored depth of -1 is nearer, so every pixel keeps its colour 0.
    EXPECT_EQ(negative.countcolour(0), 256);
    // Three points on one row: nothing.
    smalltarget flat(16, 16);
    // All three rows truncate to 3, so the triangle has no rows to fill.
    drawscreengouraud(0, 3.2f, 15, 3.9f, 7, 3.0f, c, c, c);
    EXPECT_EQ(flat.countcolour(0), 256);
    // Colour only: drawn; depth only: neither buffer changes.
    smalltarget colouronly(16, 16);
    colouronly.bind(true, false);
    drawscreengouraud(0, 0, 16, 0, 0, 16, c, c, c);
    EXPECT_EQ(colouronly.at(2, 2), c);
    smalltarget depthonly(16, 16, 7, 0.5f);
    depthonly.bind(false, true);
    drawscreengouraud(0, 0, 16, 0, 0, 16, c, c, c);
    EXPECT_EQ(depthonly.countcolour(7), 256);
    EXPECT_EQ(depthonly.depthat(2, 2), 0.5f);
}

TEST(RasterScreenTriangle, ColoursAreInterpolated) {
    // A horizontal ramp 0 -> 255 in blue over 16 columns, constant down the rows.
    smalltarget target(16, 8);
    // Only the vertex at (16, 0) is blue, so blue grows across row 0 at about 255 / 16 per column.
    // For example, column 4 expects about 64, within 2.
    drawscreengouraud(0, 0, 16, 0, 0, 8, 0xFF000000u, 0xFF0000FFu, 0xFF000000u);
    uint32_t previous = 0;
    for (int x = 0; x < 8; ++x) {
        uint32_t blue = target.at(x, 0) & 0xFF;
        EXPECT_GE(blue, previous);
        EXPECT_NEAR(double(blue), x * 255.0 / 16.0, 2.0) << x;
        previous = blue;
    }
}
