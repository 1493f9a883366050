// Triangles crossing each edge of the viewport, one at a time: drawn up to
// the edge's first or last row or column, nothing beyond it, and pixel for
// pixel as the reference draws them.
#include <gtest/gtest.h>

#include "rastel/raster/gouraudtriangle.h"
#include "tests/cpp/raster/rasterfixture.h"

using namespace rastel;

TEST(RasterViewportEdges, CrossingEachEdge) {
    // Viewport (6, 5, 30, 20) in a 45 x 31 target.
    struct cases { const char* name; float v[3][2]; int x, y; } table[] = {
        {"left", {{-8, 8}, {20, 10}, {4, 20}}, 6, 12},
        {"right", {{30, 7}, {50, 12}, {28, 22}}, 35, 12},
        {"top", {{10, -6}, {30, 12}, {14, 16}}, 14, 5},
        {"bottom", {{10, 14}, {30, 18}, {18, 40}}, 18, 24},
        {"all four", {{-20, -20}, {80, 10}, {0, 60}}, 6, 5},
    };
    std::mt19937 rng(5);
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        rastertest::twintarget target(45, 31, 6, 5, 30, 20, rng);
        for (float& d : target.initialdepth) d = emptydepth;
        target.reset();
        target.bind(true, true);
        rasterref::rasteriser reference(target.reference(true, true), rasterref::fog{});
        rasterref::triangle t{};
        for (int i = 0; i < 3; ++i) {
            t.v[i][0] = c.v[i][0];
            t.v[i][1] = c.v[i][1];
            t.v[i][2] = t.v[i][3] = 0.25f + 0.25f * float(i);
            for (int k = 0; k < 4; ++k) t.colour[i][k] = static_cast<uint16_t>(0x4000 * (i + 1) + 0x100 * k);
        }
        choosegouraudtriangle(false, false, buffers::colourdepth, alphamode::opaque)(rastertest::torecord(t));
        reference.draw(t, rasterref::mode{});
        EXPECT_TRUE(target.matches());
        // The pixel on the crossed edge was drawn.
        EXPECT_NE(target.depth.data[c.y * 45 + c.x], emptydepth);
    }
}
