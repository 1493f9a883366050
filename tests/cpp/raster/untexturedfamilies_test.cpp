// Every untextured member (depth-only, the sixteen Gouraud setups, the screen
// triangles and the flat 2D triangle) against the scalar reference, pixel for
// pixel and depth for depth, on seeded random triangles and targets.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rastel/raster/depthtriangle.h"
#include "rastel/raster/gouraudtriangle.h"
#include "rastel/raster/screenprimitives.h"
#include "tests/cpp/raster/rasterfixture.h"

using namespace rastel;
using rastertest::twintarget;

namespace {

// A drawer under test, the reference mode it must match, and which of the colour and depth buffers
// the round binds.
struct member {
    std::string name;
    std::function<void(const trianglerecord&)> draw;
    rasterref::mode mode;
    bool colour, depth;   // buffers bound
};

// One depth-only member, 16 Gouraud setups, two screen triangles and the flat 2D fill: 20 members.
std::vector<member> untexturedmembers() {
    std::vector<member> members;
    rasterref::mode depthonly;
    depthonly.what = rasterref::shade::depthonly;
    members.push_back({"drawdepthtriangle", drawdepthtriangle, depthonly, false, true});
    for (unsigned m = 0; m < 16; ++m) {
        // m's bits pick the flags: m = 9 is fog with constant alpha, drawing colour and depth.
        bool fog = m & 1, heightblend = m & 2, colouronly = m & 4, constalpha = m & 8;
        rasterref::mode mode;
        mode.fog = fog;
        mode.heightblend = heightblend;
        mode.constalpha = constalpha;
        // Constant-alpha members only test depth; colour-only members use none.
        mode.depth = colouronly ? rasterref::depthuse::none
                                : constalpha ? rasterref::depthuse::test : rasterref::depthuse::write;
        std::string name = std::string("drawgouraudtriangle<") + (fog ? "fog," : "nofog,") +
                           (heightblend ? "heightblend," : "noheightblend,") +
                           (colouronly ? "colouronly," : "colourdepth,") + (constalpha ? "constalpha>" : "opaque>");
        trianglesetup setup = choosegouraudtriangle(fog, heightblend, colouronly ? buffers::colouronly : buffers::colourdepth,
                                                    constalpha ? alphamode::constalpha : alphamode::opaque);
        // The colour-only members keep a depth buffer bound: they must not touch it.
        members.push_back({name, setup, mode, true, true});
    }
    rasterref::mode screen;
    // The colour-and-depth screen triangle tests depth without writing it, while its depth-only
    // form shades nothing.
    screen.depth = rasterref::depthuse::test;
    members.push_back({"drawscreentriangle<colourdepth>", drawscreentriangle<buffers::colourdepth>, screen, true, true});
    rasterref::mode nothing;
    nothing.what = rasterref::shade::nothing;
    members.push_back({"drawscreentriangle<depthonly>", drawscreentriangle<buffers::depthonly>, nothing, false, true});
    rasterref::mode flat;
    flat.what = rasterref::shade::flat;
    flat.depth = rasterref::depthuse::none;
    // The flat 2D fill binds colour only and uses no depth.
    members.push_back({"filltriangle2d", filltriangle2d, flat, true, false});
    return members;
}

}  // namespace

TEST(RasterUntexturedFamilies, EveryMemberMatchesTheReference) {
    // A fixed seed makes every failure repeat.
    std::mt19937 rng(20261216);
    for (const member& m : untexturedmembers()) {
        SCOPED_TRACE(m.name);
        // Six rounds of 400 triangles per member, each round on a fresh familyround from the
        // shared generator.
        for (int round = 0; round < 6; ++round) {
            rastertest::familyround r(rng, m.colour, m.depth);
            for (int n = 0; n < 400; ++n) {
                rasterref::triangle t = r.maker.make();
                m.draw(rastertest::torecord(t));
                r.reference.draw(t, m.mode);
            }
            ASSERT_TRUE(r.target.matches()) << "round " << round;
        }
    }
}

// Vertices at NaN, infinities and far beyond 32-bit rows and columns: nothing
// outside the viewport changes, and the result still follows the reference.
TEST(RasterUntexturedFamilies, WildVerticesStayInsideTheViewport) {
    std::mt19937 rng(7);
    // 2147483520 is the largest float below 2^31 and -2147483648 is -2^31, the edges of 32-bit
    // rows and columns.
    const float wild[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 3e9f, -3e9f, 2147483520.0f, -2147483648.0f,
                          65537.5f, -70000.0f, 0.0f, 20.0f, 33.3f};
    for (const member& m : untexturedmembers()) {
        SCOPED_TRACE(m.name);
        // A fresh target per member, with its viewport inset so that writes outside it show in the
        // guard band.
        twintarget target(52, 40, 5, 4, 40, 30, rng);
        const rasterref::fog fog = rastertest::randomfog(rng);
        target.bind(m.colour, m.depth);
        rasterref::rasteriser reference(target.reference(m.colour, m.depth), fog);
        rastertest::trianglemaker maker{rng, target.viewport};
        for (int n = 0; n < 600; ++n) {
            rasterref::triangle t = maker.make();
            int wildcount = 1 + rng() % 3;
            // Only lanes 0 to 2 (x, y, depth) take wild values; the colours stay as made.
            for (int k = 0; k < wildcount; ++k) t.v[rng() % 3][rng() % 3] = wild[rng() % std::size(wild)];
            // The member draws before the reference so both see the same triangle, and matches()
            // compares their buffers after all 600.
            m.draw(rastertest::torecord(t));
            reference.draw(t, m.mode);
        }
        ASSERT_TRUE(target.matches());
    }
}
