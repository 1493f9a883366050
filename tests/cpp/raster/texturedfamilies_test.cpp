// Every textured setup (80 members, and through them all 42 textured span
// fillers) against the scalar reference on seeded random triangles, with
// guard bands around the target and around the texture: the texels beside
// and around the 128 x 128 texture hold a value no texel has, so a fetch
// outside the texture shows in the pixels.
#include <gtest/gtest.h>

#include <string>

#include "rastel/raster/texturedtriangle.h"
#include "tests/cpp/raster/rasterfixture.h"

using namespace rastel;
using rastertest::twintarget;

namespace {

// Gives each texel kind its name for the scoped trace and the failure messages; a value outside
// the five cases gives "?".
const char* kindname(texel k) {
    switch (k) {
        case texel::opaque: return "opaque";
        case texel::colourkey: return "colourkey";
        case texel::texelalpha: return "texelalpha";
        case texel::constalpha: return "constalpha";
        case texel::colourkeyconstalpha: return "colourkeyconstalpha";
    }
    return "?";
}

}  // namespace

// Walks 5 kinds, 8 groups and 2 addressings, 80 setups in all. The group's bits choose the
// template flags: bit 0 fog, bit 1 heightblend, bit 2 colour-only, so group 6 is heightblend and
// colour-only without fog.
TEST(RasterTexturedFamilies, EveryMemberMatchesTheReference) {
    std::mt19937 rng(1216);
    // Both guarded textures come from the same generator, and each triangle picks one of them at
    // random below, so both are sampled by every member.
    rastertest::guardedtexture even(rng, false), odd(rng, true);
    int members = 0;
    for (int k = 0; k < 5; ++k)
        for (int group = 0; group < 8; ++group)
            for (bool wrap : {true, false}) {
                texel kind = static_cast<texel>(k);
                bool fog = group & 1, heightblend = group & 2, colouronly = group & 4;
                std::string name = std::string("drawtexturedtriangle<") + (fog ? "fog," : "nofog,") +
                                   (heightblend ? "heightblend," : "noheightblend,") +
                                   (colouronly ? "colouronly," : "colourdepth,") + kindname(kind) +
                                   (wrap ? ",wrap>" : ",clamp>");
                SCOPED_TRACE(name);
                trianglesetup setup = choosetexturedtriangle(fog, heightblend, colouronly ? buffers::colouronly : buffers::colourdepth,
                                                             kind, wrap ? addressing::wrap : addressing::clamp);
                rasterref::mode mode;
                mode.what = rasterref::shade::textured;
                mode.fog = fog;
                mode.heightblend = heightblend;
                // Casting k relies on rasterref::kind listing the kinds in the same order as
                // texel.
                mode.texel = static_cast<rasterref::kind>(k);
                mode.wrap = wrap;
                mode.secondary = fog || heightblend;
                // Colour-only members must leave depth alone, texel-alpha with heightblend only
                // tests depth, and every other member tests and writes it.
                mode.depth = colouronly ? rasterref::depthuse::none
                             : kind == texel::texelalpha && heightblend ? rasterref::depthuse::test
                                                                        : rasterref::depthuse::write;
                // Each round builds a fresh familyround from the shared generator, draws 150
                // triangles through both rasterisers and then compares the whole target.
                for (int round = 0; round < 2; ++round) {
                    rastertest::familyround r(rng, true, true);
                    for (int n = 0; n < 150; ++n) {
                        rasterref::triangle t = r.maker.make();
                        t.texels = (rng() & 1) ? odd.texels : even.texels;
                        // The same 0..255 value goes into both 16-bit halves: 200 gives
                        // 0x00C800C8.
                        t.constalpha = static_cast<uint32_t>(rng() % 256) * 0x00010001u;   // 0..255 here
                        // Every fifth triangle keeps only the high byte of each colour word, so
                        // 0x12AB becomes 0x1200.
                        if (n % 5 == 0)   // bytes only: the weights add up to one
                            for (auto& vertex : t.colour)
                                for (auto& word : vertex) word &= 0xFF00;
                        // The setup under test draws into the bound buffers and the reference
                        // draws the same triangle into its own, so matches() can compare them
                        // afterwards.
                        setup(rastertest::torecord(t));
                        r.reference.draw(t, mode);
                    }
                    // ASSERT stops this member at the first round that differs; the scoped trace
                    // names the member.
                    ASSERT_TRUE(r.target.matches()) << "round " << round;
                }
                ++members;
            }
    // 80 = 5 x 8 x 2, so a skipped or doubled loop shows here.
    EXPECT_EQ(members, 80);
}

// NaN, infinite and huge positions and depths: nothing outside the viewport
// changes and no texel outside the texture is read (the guard texels would
// show), and the result still follows the reference.
TEST(RasterTexturedFamilies, WildVerticesStayInsideTheViewportAndTexture) {
    // Only six cases, three kinds times two addressings, each on a fresh 52 x 40 target whose
    // viewport is 40 x 30 at (5, 4), leaving a guard band on every side.
    std::mt19937 rng(99);
    rastertest::guardedtexture tex(rng, true);
    const float wild[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 3e9f, -3e9f, 1e-30f, 0.0f, -0.5f, 70000.0f};
    for (texel kind : {texel::opaque, texel::texelalpha, texel::colourkeyconstalpha})
        for (addressing address : {addressing::wrap, addressing::clamp}) {
            twintarget target(52, 40, 5, 4, 40, 30, rng);
            rasterref::fog f;
            // The renderer's fog globals and the reference fog take the same start and scale, and
            // the fog colour is zero, so both sides fog alike.
            fogstart = f.start = 0.25f;
            fogscale = f.scale = 1.0f / 0.75f;
            fogcolourvector = float4(0, 0, 0, 0);
            target.bind(true, true);
            rasterref::rasteriser reference(target.reference(true, true), f);
            rasterref::mode mode;
            mode.what = rasterref::shade::textured;
            mode.fog = true;
            mode.secondary = true;
            mode.texel = static_cast<rasterref::kind>(kind);
            mode.wrap = address == addressing::wrap;
            trianglesetup setup = choosetexturedtriangle(true, false, buffers::colourdepth, kind, address);
            rastertest::trianglemaker maker{rng, target.viewport};
            for (int n = 0; n < 400; ++n) {
                rasterref::triangle t = maker.make();
                t.texels = tex.texels;
                // One to three wild values per triangle.
                int wildcount = 1 + rng() % 3;
                for (int w = 0; w < wildcount; ++w) {
                    int lane = rng() % 4;
                    // Lane 3, a quarter of the time, replaces u or v of a random vertex; lanes 0
                    // to 2 replace x, y or depth.
                    if (lane == 3) t.tex[rng() % 3][rng() % 2] = wild[rng() % std::size(wild)];
                    else t.v[rng() % 3][lane] = wild[rng() % std::size(wild)];
                }
                setup(rastertest::torecord(t));
                reference.draw(t, mode);
            }
            ASSERT_TRUE(target.matches()) << kindname(kind);
        }
}
