// Texture coordinates computed at construction, in texels, against values
// worked out by hand: fixed corners, planar, cylindrical (with the seam),
// spherical and cube mappings, rotations, and the space's axes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "javamodel.h"
#include "rastel/model/texturespace.h"
#include "support/texturecontext.h"

using namespace rastel;

namespace {

using uvs = std::array<std::array<float, 2>, 3>;

class texturecoords : public ::testing::Test {
protected:
    texturecontext textures;
    memorymanager arena{1 << 20};

    // One textured face (corners given as positions) mapped through space 0
    // (nullopt kind: no space array; 255: no space).
    static javamodel oneface(std::initializer_list<std::array<int, 3>> corners) {
        javamodel java;
        for (const auto& p : corners) java.vertex(p[0], p[1], p[2]);
        java.give(java.facetextures);
        java.give(java.facespaces);
        java.face(0, 1, 2);
        (*java.facetextures)[0] = 3;
        return java;
    }

    uvs coords(const javamodel& java, int face = 0) {
        ownedmodel m = buildmodel(java.input(&arena));
        uvs result;
        for (int c = 0; c < 3; ++c)
            for (int lane = 0; lane < 2; ++lane) result[size_t(c)][size_t(lane)] = m->texturecoorddata(c)[2 * face + lane];
        return result;
    }

    static void expectnear(const uvs& expected, const uvs& actual, float tolerance, const char* what) {
        for (int c = 0; c < 3; ++c)
            for (int lane = 0; lane < 2; ++lane)
                EXPECT_NEAR(expected[size_t(c)][size_t(lane)], actual[size_t(c)][size_t(lane)], tolerance)
                    << what << ": corner " << c << " lane " << lane;
    }
};

TEST_F(texturecoords, fixedcornerswithoutamapping) {
    javamodel java = oneface({{0, 0, 0}, {5, 0, 0}, {0, 5, 0}});
    java.facespaces.reset();
    EXPECT_EQ((uvs{{{0, 127}, {127, 127}, {0, 0}}}), coords(java)) << "no space array: 127";
    java = oneface({{0, 0, 0}, {5, 0, 0}, {0, 5, 0}});
    (*java.facespaces)[0] = int8_t(nospace);
    java.space(spaceplanar, 0, 1, 2);
    EXPECT_EQ((uvs{{{0, 128}, {128, 128}, {0, 0}}}), coords(java)) << "space 255: 128";
    (*java.facespaces)[0] = 0;
    (*java.spacekinds)[0] = 4;  // unknown kind: as without a space
    EXPECT_EQ((uvs{{{0, 128}, {128, 128}, {0, 0}}}), coords(java));
}

TEST_F(texturecoords, planarbythreepoints) {
    javamodel java = oneface({{0, 0, 0}, {128, 0, 0}, {128, 0, 128}});
    java.vertex(0, 0, 128);  // the v = 1 point
    java.space(spaceplanar, 0, 1, 3);
    EXPECT_EQ((uvs{{{0, 0}, {128, 0}, {128, 128}}}), coords(java));
}

TEST_F(texturecoords, vertexnumbersabove32767readunsigned) {
    // A planar space whose points and a left-out face whose corner lie above
    // vertex 32767: read as signed they would reach before the positions.
    javamodel java = oneface({{0, 0, 0}, {128, 0, 0}, {128, 0, 128}});
    while (java.vertexcount < 32768) java.vertex(7, 7, 7);
    java.vertex(0, 0, 128);  // vertex 32768: the v = 1 point
    java.normalcount = 3;
    java.space(spaceplanar, 0, 1, int16_t(32768));
    EXPECT_EQ((uvs{{{0, 0}, {128, 0}, {128, 128}}}), coords(java));

    // A cylinder centred by a box that a hidden face with corner 32768 widens.
    javamodel cyl = oneface({{100, 0, 0}, {-100, 0, 0}, {0, 0, 100}});
    while (cyl.vertexcount < 32768) cyl.vertex(0, 0, 0);
    cyl.vertex(0, 0, -100);
    cyl.normalcount = 3;
    cyl.give(cyl.facetypes);
    cyl.face(0, 1, 32768);
    (*cyl.facetypes)[1] = 2;
    cyl.space(spacecylindrical, 0, 32767, 0, 0, 64, 1024);
    // Centre (0, 0, 0), not (0, 0, 50): corner a at atan2(100, 0) gives u = 0.75.
    EXPECT_NEAR(96.0f, coords(cyl)[0][0], 1e-3);
}

TEST_F(texturecoords, cylinderkeepsafacefromwrappingroundtheseam) {
    // Axis vertical; corners at u 0.95 and 0.05 (atan2(+-309, -951) = +-0.9 pi)
    // and one at u 0.5; y from -50 to 50 over f = 64 / 6400.
    javamodel java = oneface({{309, 0, -951}, {-309, 0, -951}, {0, 100, 951}});
    java.space(spacecylindrical, 0, 32767, 0, 0, 6400, 1024);
    expectnear(uvs{{{0.95f * 128, 0}, {1.05f * 128, 0}, {64, 128}}}, coords(java), 2e-3f, "k = 1");

    (*java.spacesizes[2])[0] = 2048;  // k = 2: u doubles, the period too
    expectnear(uvs{{{1.9f * 128, 0}, {2.1f * 128, 0}, {128, 128}}}, coords(java), 4e-3f, "k = 2");

    (*java.spacesizes[2])[0] = 1024;
    (*java.spacerotations)[0] = 1;  // (-v, u): the seam is now on v
    expectnear(uvs{{{0, 0.95f * 128}, {0, 1.05f * 128}, {-128, 64}}}, coords(java), 2e-3f, "rotation 1");

    (*java.spacerotations)[0] = 0;
    (*java.spaceoffsets[0])[0] = 64;  // v + 0.25
    expectnear(uvs{{{0.95f * 128, 32}, {1.05f * 128, 32}, {64, 160}}}, coords(java), 2e-3f, "offset");
}

TEST_F(texturecoords, sphere) {
    javamodel java = oneface({{0, 100, 0}, {100, 0, 0}, {-100, -100, 0}});
    java.space(spacespherical, 0, 32767, 0, 1024, 1024, 1024);
    // u = atan2(x, z) / 2 pi + 0.5, v = asin(y / r) / pi + 0.5.
    expectnear(uvs{{{64, 128}, {96, 64}, {32, 32}}}, coords(java), 1e-3f, "sphere");
}

TEST_F(texturecoords, cubesidesandrotations) {
    struct row {
        const char* what;
        std::array<int, 3> a, b, c;
        int8_t rotation;
        int32_t offset1;
        uvs expected;
    } rows[] = {
        // Unit scale 1/128 (sizes 8192); the centre is the face's own box.
        {"side 0 (+y)", {0, 0, 0}, {0, 0, 128}, {128, 0, 0}, 0, 0, {{{0, 128}, {0, 0}, {128, 128}}}},
        {"side 1 (-y)", {0, 0, 0}, {128, 0, 0}, {0, 0, 128}, 0, 0, {{{0, 0}, {128, 0}, {0, 128}}}},
        {"side 2 (+z)", {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, 0, 0, {{{128, 128}, {0, 128}, {128, 0}}}},
        {"side 3 (-z)", {0, 0, 0}, {0, 128, 0}, {128, 0, 0}, 0, 0, {{{0, 128}, {0, 0}, {128, 128}}}},
        {"side 4 (+x)", {0, 0, 0}, {0, 128, 0}, {0, 0, 128}, 0, 0, {{{0, 128}, {0, 0}, {128, 128}}}},
        {"side 5 (-x)", {0, 0, 0}, {0, 0, 128}, {0, 128, 0}, 0, 0, {{{128, 128}, {0, 128}, {128, 0}}}},
        {"side 0, offset", {0, 0, 0}, {0, 0, 128}, {128, 0, 0}, 0, 128, {{{64, 128}, {64, 0}, {192, 128}}}},
        {"side 0, rotation 1", {0, 0, 0}, {0, 0, 128}, {128, 0, 0}, 1, 0, {{{-128, 0}, {0, 0}, {-128, 128}}}},
        {"side 0, rotation 2", {0, 0, 0}, {0, 0, 128}, {128, 0, 0}, 2, 0, {{{0, -128}, {0, 0}, {-128, -128}}}},
        {"side 0, rotation 3", {0, 0, 0}, {0, 0, 128}, {128, 0, 0}, 3, 0, {{{128, 0}, {0, 0}, {128, -128}}}},
    };
    for (const row& r : rows) {
        javamodel java = oneface({r.a, r.b, r.c});
        java.space(spacecube, 0, 32767, 0, 8192, 8192, 8192, 0, r.rotation, r.offset1);
        expectnear(r.expected, coords(java), 1e-4f, r.what);
    }
}

TEST_F(texturecoords, spaceaxes) {
    auto expectaxis = [](const float* axis, float x, float y, float z, const char* what) {
        EXPECT_NEAR(x, axis[0], 1e-6) << what;
        EXPECT_NEAR(y, axis[1], 1e-6) << what;
        EXPECT_NEAR(z, axis[2], 1e-6) << what;
    };
    texturespace space;
    space.basis(0, 32767, 0, 0, 1, 2, 3);  // vertical: h = 0
    expectaxis(space.u, 1, 0, 0, "vertical U");
    expectaxis(space.a, 0, 2, 0, "vertical A");
    expectaxis(space.w, 0, 0, 3, "vertical W");

    space.basis(5, 0, 0, 0, 1, 1, 1);  // the axis lies along +x
    expectaxis(space.a, 1, 0, 0, "tilted A");
    expectaxis(space.u, 0, -1, 0, "tilted U");
    expectaxis(space.w, 0, 0, 1, "tilted W");

    space.basis(0, 32767, 0, 64, 1, 1, 1);  // a quarter turn about the vertical
    expectaxis(space.u, 0, 0, 1, "turned U");
    expectaxis(space.w, -1, 0, 0, "turned W");

    // The axis (0, 23170, -23170): A is it as a unit vector; U and W stay
    // orthogonal to it.
    space.basis(0, 23170, -23170, 0, 1, 1, 1);
    float t = 23170.0f * (1.0f / 32767.0f);
    expectaxis(space.a, 0, t, -std::sqrt(1 - t * t), "diagonal A");
    EXPECT_NEAR(0.0f, space.u[0] * space.a[0] + space.u[1] * space.a[1] + space.u[2] * space.a[2], 1e-6);
    EXPECT_NEAR(0.0f, space.w[0] * space.a[0] + space.w[1] * space.a[1] + space.w[2] * space.a[2], 1e-6);
}

}  // namespace
