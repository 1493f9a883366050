// The trivial reject and back-face test of the 3D path, and the depth-only
// draw of a render state's screen vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "rastel/canvas/renderstate.h"
#include "rastel/raster/depthtriangle.h"
#include "tests/cpp/raster/smalltarget.h"

using namespace rastel;

namespace {

// Viewport (0, 0, 64, 48) with depths 0..1: right 64, bottom 48, far 32767, near 0.
void setbox(int16_t right, int16_t bottom, int16_t far, int16_t near) {
    // The four limits fill the first lanes of the cull box, and the rest are zero.
    cullbox = {{right, bottom, far, near, 0, 0, 0, 0}};
}

struct tri {
    float a[4], b[4], c[4];
};
// Each vertex's third and fourth components both get the same z.
tri make(float xa, float ya, float xb, float yb, float xc, float yc, float z) {
    return {{xa, ya, z, z}, {xb, yb, z, z}, {xc, yc, z, z}};
}

}  // namespace

TEST(RasterCull, RejectAndWindingTable) {
    setbox(64, 48, 32767, 0);
    // Counter-clockwise on the screen (y down): (10,10) -> (10,30) -> (30,30).
    struct cases { const char* name; tri t; bool drawn; } table[] = {
        {"inside, counter-clockwise", make(10, 10, 10, 30, 30, 30, 0.5f), true},
        {"same vertices a, c, b: back-facing", make(10, 10, 30, 30, 10, 30, 0.5f), false},
        {"zero area", make(10, 10, 20, 20, 30, 30, 0.5f), false},
        {"NaN coordinate", make(NAN, 10, 10, 30, 30, 30, 0.5f), false},
        {"two beyond the right edge", make(10, 10, 10, 30, 90, 30, 0.5f), true},
        {"all beyond the right edge", {{70, 10, .5f, .5f}, {70, 30, .5f, .5f}, {90, 30, .5f, .5f}}, false},
        {"all beyond the bottom", make(10, 50, 10, 70, 30, 70, 0.5f), false},
        {"all left of column 0", make(-30, 10, -30, 30, -10, 30, 0.5f), false},
        {"all above row 0", make(10, -30, 10, -10, 30, -10, 0.5f), false},
        {"one at the near depth", {{10, 10, 0.5f, 0.5f}, {10, 30, 0.0f, 0.0f}, {30, 30, .5f, .5f}}, false},
        {"depth below 1/32767 truncates to near", {{10, 10, 0.00003f, 0.00003f}, {10, 30, .5f, .5f}, {30, 30, .5f, .5f}}, false},
        {"all depths in (0.0001, 1]", {{10, 10, 0.0001f, 0.0001f}, {10, 30, 1.0f, 1.0f}, {30, 30, .5f, .5f}}, true},
        {"one beyond far is drawn whole", {{10, 10, 2.0f, 2.0f}, {10, 30, .5f, .5f}, {30, 30, .5f, .5f}}, true},
        {"coordinates beyond 32767 saturate in the test only", make(10, 10, 10, 30, 1e6f, 30, 0.5f), true},
    };
    // Each case is judged on its own, with the box set above.
    for (const cases& c : table) EXPECT_EQ(survivescull(c.t.a, c.t.b, c.t.c), c.drawn) << c.name;
    // Far 16383 (max depth 0.5): all three beyond rejects, one beyond does not.
    setbox(64, 48, 16383, 0);
    tri far = make(10, 10, 10, 30, 30, 30, 0.75f);
    EXPECT_FALSE(survivescull(far.a, far.b, far.c));
    far.b[2] = 0.25f;
    EXPECT_TRUE(survivescull(far.a, far.b, far.c));
}

TEST(RasterCull, DrawsRenderStateVerticesDepthOnly) {
    rastertest::smalltarget target(32, 32, 0x5A5A5A5Au, emptydepth);
    target.bind(false, true);
    setbox(32, 32, 32767, 0);
    auto state = std::make_unique<renderstate>(nullptr);
    state->screenvertices[7] = float4(2, 2, 0.5f, 0.5f);
    state->screenvertices[200] = float4(2, 20, 0.5f, 0.5f);
    state->screenvertices[255] = float4(20, 20, 0.5f, 0.5f);
    // Indices 7, 255, 200 give (2,2), (20,20), (2,20), which is clockwise on screen, so nothing is
    // drawn.
    cullanddrawdepthtriangle(*state, {7, 255, 200});   // clockwise: rejected
    EXPECT_EQ(target.depthat(4, 15), emptydepth);
    cullanddrawdepthtriangle(*state, {7, 200, 255});
    // (4, 15) lies inside (2,2), (2,20), (20,20) because there y ≥ x. (19, 3) has y < x and stays
    // empty.
    EXPECT_EQ(target.depthat(4, 15), 0.5f);
    EXPECT_EQ(target.depthat(19, 3), emptydepth);
    // A depth-only draw never writes colour, so all 1024 pixels keep their fill.
    EXPECT_EQ(target.countcolour(0x5A5A5A5Au), 32 * 32);
}
