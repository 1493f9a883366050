// Extents and radii over the first normalcount vertices.
#include <gtest/gtest.h>

#include "modelfixture.h"

using namespace rastel;

namespace {

// With no vertices the extents keep their starting values, min at 32767 and max at -32768, both
// radii stay 0, and the bounds are still marked valid.
TEST(bounds, emptymodel) {
    ownedmodel m(createmodel());
    m->calculatebounds();
    EXPECT_EQ(1, m->boundsvalid);
    EXPECT_EQ(32767, m->minx);
    EXPECT_EQ(32767, m->miny);
    EXPECT_EQ(32767, m->minz);
    EXPECT_EQ(-32768, m->maxx);
    EXPECT_EQ(-32768, m->maxy);
    EXPECT_EQ(-32768, m->maxz);
    EXPECT_EQ(0, m->xzradius);
    EXPECT_EQ(0, m->radius);
}

// Extents truncate toward zero: -2.7 gives -2, 3.9 gives 3 and -6.8 gives -6. The fourth vertex
// lies outside the first normalcount vertices, so it widens nothing.
TEST(bounds, extentstruncateandcountonlyfacevertices) {
    memorymanager arena(1 << 16);
    meshspec spec;
    spec.positions = {{-2.7f, 3.9f, 1.5f, 1}, {4.2f, -1.5f, -6.8f, 1}, {0, 0, 0, 1}, {1000, -1000, 1000, 1}};
    spec.faces = {{0, 1, 2}};
    spec.normalcount = 3;  // the far vertex is an extra point
    ownedmodel m = buildmesh(arena, spec);
    m->calculatebounds();
    EXPECT_EQ(-2, m->minx);
    EXPECT_EQ(4, m->maxx);
    EXPECT_EQ(-1, m->miny);
    EXPECT_EQ(3, m->maxy);
    EXPECT_EQ(-6, m->minz);
    EXPECT_EQ(1, m->maxz);
    // xz: 4.2^2 + 6.8^2 = 63.88, sqrt 7.99 -> 8; xyz adds 1.5^2 -> sqrt 8.13 -> 9.
    EXPECT_EQ(8, m->xzradius);
    EXPECT_EQ(9, m->radius);
}

// Rows: 10.0 stays 10, 10.005 stays 10, 10.2 goes up to 11 and 0.5 goes up to 1.
TEST(bounds, radiiroundupunlessthefractionisbelowahundredth) {
    struct row {
        float x;
        int radius;
    } rows[] = {{10.0f, 10}, {10.005f, 10}, {10.2f, 11}, {0.5f, 1}};
    memorymanager arena(1 << 16);
    for (const row& r : rows) {
        meshspec spec;
        // The other two vertices sit at the origin, so both radii come from |x| alone.
        spec.positions = {{r.x, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
        spec.faces = {{0, 1, 2}};
        ownedmodel m = buildmesh(arena, spec);
        m->calculatebounds();
        EXPECT_EQ(r.radius, m->xzradius) << r.x;
        EXPECT_EQ(r.radius, m->radius) << r.x;
    }
}

}  // namespace
