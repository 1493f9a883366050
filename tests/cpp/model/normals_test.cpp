// Vertex normals (the mean of the unit normals of a vertex's smooth faces)
// and face normals of flat faces, against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "modelfixture.h"

using namespace rastel;

namespace {

class normals : public ::testing::Test {
protected:
    memorymanager arena{1 << 16};

    static void expectnormal(const float4& n, float x, float y, float z, float w) {
        EXPECT_FLOAT_EQ(x, n.x);
        EXPECT_FLOAT_EQ(y, n.y);
        EXPECT_FLOAT_EQ(z, n.z);
        EXPECT_EQ(w, n.w);
    }
};

TEST_F(normals, meanofunitnormalsisnotrenormalised) {
    meshspec spec;
    spec.positions = {{0, 0, 0, 1}, {3, 0, 0, 1}, {0, 5, 0, 1}, {0, 0, 7, 1}};
    // Face normals (0, 0, 1) and (0, 1, 0): at right angles, sharing vertices 0 and 1.
    spec.faces = {{0, 1, 2}, {0, 3, 1}};
    ownedmodel m = buildmesh(arena, spec);
    m->calculatenormals();
    const float4* n = m->normaldata();
    expectnormal(n[0], 0, 0.5f, 0.5f, 1);
    EXPECT_NEAR(0.70710677f, std::sqrt(n[1].y * n[1].y + n[1].z * n[1].z), 1e-6);
    expectnormal(n[2], 0, 0, 1, 1);
    expectnormal(n[3], 0, 1, 0, 1);
    EXPECT_TRUE(m->isvalid());
}

TEST_F(normals, zeroareafacecountsateachofitscorners) {
    meshspec spec;
    spec.positions = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    // Face 1 is a collapsed anchor: vertex 0 three times, adding (0, 0, 0, 1) thrice.
    spec.faces = {{0, 1, 2}, {0, 0, 0}};
    ownedmodel m = buildmesh(arena, spec);
    m->calculatenormals();
    expectnormal(m->normaldata()[0], 0, 0, 0.25f, 1);
    expectnormal(m->normaldata()[1], 0, 0, 1, 1);
}

TEST_F(normals, flatandhiddenfacesleavevertexnormalsempty) {
    meshspec spec;
    spec.positions = {{0, 0, 0, 1}, {2, 0, 0, 1}, {0, 0, 2, 1}, {0, 2, 0, 1}, {9, 9, 9, 1}};
    spec.faces = {{0, 2, 1, 0, -1, faceflat}, {0, 1, 3, 0, -1, facehidden}, {4, 4, 4, 0, -1, facesmooth}};
    spec.facetypes = true;
    ownedmodel m = buildmesh(arena, spec);
    m->calculatenormals();
    for (int v : {0, 1, 2, 3}) expectnormal(m->normaldata()[v], 0, 0, 0, 0);
    expectnormal(m->normaldata()[4], 0, 0, 0, 1);
    // (0, 0, 2) x (2, 0, 0) = (0, 4, 0): unit (0, 1, 0).
    expectnormal(m->facenormaldata()[0], 0, 1, 0, 1);
    EXPECT_EQ(3u, m->facenormals.count<16>());
    EXPECT_EQ(5u, m->normals.count<16>());
}

TEST_F(normals, onlyverticesbelownormalcountgetnormals) {
    meshspec spec;
    spec.positions = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {5, 5, 5, 1}};
    spec.faces = {{0, 1, 2}};
    spec.normalcount = 3;
    ownedmodel m = buildmesh(arena, spec);
    m->calculatenormals();
    EXPECT_EQ(3u, m->normals.count<16>());
    // A second computation replaces the arrays, freeing the old blocks.
    int32_t before = totalallocated;
    m->calculatenormals();
    EXPECT_EQ(before, totalallocated);
    EXPECT_TRUE(arena.isvalid());
}

}  // namespace
