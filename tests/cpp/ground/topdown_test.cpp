// The top-down map: tile squares placed by hand-worked numbers, each
// triangle filled by the scalar reference rasteriser in the colour the map
// must show, into a guarded target.
#include <new>

#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/tables.h"
#include "rastel/ground/splitground.h"
#include "rastel/ground/topdown.h"
#include "rastel/raster/rendertarget.h"
#include "support/nativethrow.h"
#include "support/rasterreference.h"
#include "support/targetfixture.h"
#include "tilefixture.h"

using namespace rastel;
using groundtest::tiledata;
using groundtest::tilefixture;

namespace {

constexpr int32_t W = 48, H = 48;

struct testrows : visibilityrows {
    std::vector<std::vector<int8_t>> rows;
    std::vector<bool> null;
    int32_t count() override { return static_cast<int32_t>(rows.size()); }
    visibilityrow row(int32_t r) override {
        if (r < static_cast<int32_t>(null.size()) && null[r]) return {nullptr, 0};
        return {rows[r].data(), static_cast<int32_t>(rows[r].size())};
    }
};

class topdown : public tilefixture {
protected:
    void SetUp() override {
        tilefixture::SetUp();
        for (int i = 0; i < W * H; ++i) target.data()[i] = expected.data()[i] = 0x55555555u;
        currentcolourbuffer = target.data();
        currentdepthbuffer = nullptr;
        currentstride = W;
        viewport = {0, 0, W, H, 0.0f, 1.0f};
        void* storage = platform::alignedalloc(sizeof(renderstate), alignof(renderstate));
        state = new (storage) renderstate(textures->context);
    }
    void TearDown() override {
        state->~renderstate();
        platform::alignedfree(state);
        currentcolourbuffer = nullptr;
        EXPECT_TRUE(target.guardsintact());
        tilefixture::TearDown();
    }

    // One triangle of the reference: tile-local corners to the square at
    // (left, top), step pixels a side, in one colour per corner.
    void reference(float left, float top, float step, std::initializer_list<std::pair<int, int>> corners,
                   const uint32_t (&colour)[3]) {
        rasterref::target t;
        t.colour = expected.data();
        t.stride = W;
        t.vw = W;
        t.vh = H;
        rasterref::triangle tri{};
        int k = 0;
        for (auto [x, z] : corners) {
            tri.v[k][0] = float(rasterref::trunci(left + float(x) * step / 128.0f));
            tri.v[k][1] = float(rasterref::trunci(top - float(z) * step / 128.0f));
            tri.v[k][3] = 1.0f;
            for (int c = 0; c < 4; ++c) tri.colour[k][c] = uint16_t(((colour[k] >> (8 * c)) & 0xFF) << 8);
            ++k;
        }
        rasterref::mode m;
        m.what = rasterref::shade::gouraud;
        m.depth = rasterref::depthuse::none;
        rasterref::rasteriser(t, rasterref::fog{}).draw(tri, m);
    }
    // The two-triangle square of `square()` in its stored map colours.
    void referencesquare(const complexground& t, float left, float top, float step) {
        const uint32_t* c = t.mapcolours.as<uint32_t>();
        reference(left, top, step, {{0, 0}, {128, 0}, {128, 128}}, {c[0], c[1], c[2]});
        reference(left, top, step, {{0, 0}, {128, 128}, {0, 128}}, {c[3], c[4], c[5]});
    }
    static tiledata square(int32_t shade = 0) {
        tiledata d;
        d.triangle({{0, 0}, {128, 0}, {128, 128}}, 0x1000 + shade).triangle({{0, 0}, {128, 128}, {0, 128}}, 0x2040);
        d.mapcolours = {0x0A50, 0x3A60, 0x6A70, 0x9A40, 0xCA30, 0xFA20};
        return d;
    }
    static testrows allvisible(int xs, int zs) {
        testrows r;
        r.rows.assign(size_t(xs), std::vector<int8_t>(size_t(zs), 1));
        return r;
    }
    ::testing::AssertionResult same() {
        for (int i = 0; i < W * H; ++i)
            if (target.data()[i] != expected.data()[i])
                return ::testing::AssertionFailure() << "pixel " << i % W << "," << i / W << std::hex << ": "
                                                     << target.data()[i] << " != " << expected.data()[i];
        return ::testing::AssertionSuccess();
    }

    guardedblock target{W * H}, expected{W * H};
    renderstate* state = nullptr;
};

// Scale 2048, 4 x 4 tiles from (0, 0): tile (0, 0) spans x 0 to 8 with its
// z = 0 edge at y 32; tile (0, 3) has it at y 8; tile (2, 1) at x 16, y 24.
TEST_F(topdown, WholePixelScale) {
    flat(4, 4);
    const complexground& a = build(0, 0, square());
    const complexground& b = build(0, 3, square(1));
    const complexground& c = build(2, 1, square(2));
    testrows rows = allvisible(4, 4);
    g->drawtiles(*state, 0, 0, 2048, 0, 0, 4, 4, rows);
    referencesquare(a, 0, 32, 8);
    referencesquare(b, 0, 8, 8);
    referencesquare(c, 16, 24, 8);
    EXPECT_TRUE(same());
}

// A split tile shows its unsplit source, in the source's map colours.
TEST_F(topdown, SplitTileShowsItsSource) {
    flat(4, 4);
    complexground& a = build(1, 1, square());
    auto* split = new splitground(&a, *g, 128, 128, true);
    g->tiles[g->tileindex(1, 1)] = split;
    ASSERT_EQ(4, split->kindcounts[kinduntextured]);
    testrows rows = allvisible(4, 4);
    g->drawtiles(*state, 0, 0, 2048, 0, 0, 4, 4, rows);
    referencesquare(a, 8, 24, 8);
    EXPECT_TRUE(same());
}

// Scale 2176: the first row at y0 + 4 x 8.5 = y0 + 34, steps of 8.
TEST_F(topdown, FractionalScaleStepsByWholePixels) {
    flat(4, 4);
    const complexground& a = build(0, 0, square());
    const complexground& b = build(1, 2, square(1));
    testrows rows = allvisible(4, 4);
    g->drawtiles(*state, 3, 2, 2176, 0, 0, 4, 4, rows);
    referencesquare(a, 3, 36, 8);
    referencesquare(b, 11, 20, 8);
    EXPECT_TRUE(same());
}

// Textured triangles show their texture's flat colour: the triple by its
// first id, the single by its own (position 3, not triangle 1), an optional
// texture and the untextured triangle their map colours.
TEST_F(topdown, EachTriangleShowsItsOwnColour) {
    textures->load(1, 0u, {.colour = 0x1111});
    textures->load(2, 0u, {.colour = 0x2222});
    textures->load(3, 0u, {.colour = 0x3333});
    textures->load(4, 0u, {.colour = 0x4444, .optional = true});
    flat(2, 2);
    tiledata d;
    d.triangle({{0, 0}, {128, 0}, {128, 128}}, 0x1000, 1);
    d.textures[1] = 2;
    d.triangle({{0, 0}, {128, 128}, {0, 128}}, 0x1000, 3);
    d.triangle({{0, 0}, {64, 0}, {0, 64}}, 0x1000, 4);
    d.triangle({{128, 0}, {128, 64}, {64, 0}});
    d.mapcolours = {0x0A50, 0x3A60, 0x6A70, 0x9A40, 0xCA30, 0xFA20, 0x1A10, 0x2A20, 0x3A30, 0x4A40, 0x5A50, 0x6A60};
    const complexground& t = build(1, 0, d);
    ASSERT_EQ(1, t.kindcounts[kindtriple]);
    testrows rows = allvisible(1, 1);
    g->drawtiles(*state, 0, 0, 4096, 1, 0, 2, 1, rows);  // 16 pixels a tile
    const uint32_t* m = t.mapcolours.as<uint32_t>();
    const uint32_t one = hsltable[0x1111], three = hsltable[0x3333];
    reference(0, 16, 16, {{0, 0}, {128, 0}, {128, 128}}, {one, one, one});
    reference(0, 16, 16, {{0, 0}, {128, 128}, {0, 128}}, {three, three, three});
    reference(0, 16, 16, {{0, 0}, {64, 0}, {0, 64}}, {m[6], m[7], m[8]});      // single, optional texture 4
    reference(0, 16, 16, {{128, 0}, {128, 64}, {64, 0}}, {m[9], m[10], m[11]});
    EXPECT_TRUE(same());
}

TEST_F(topdown, CornerColoursWithoutMapColours) {
    flat(1, 1);
    tiledata d = square();
    d.mapcolours.clear();
    const complexground& t = build(0, 0, d);
    testrows rows = allvisible(1, 1);
    g->drawtiles(*state, 0, 0, 2048, 0, 0, 1, 1, rows);
    const uint32_t* c = t.cornercolours.as<uint32_t>();
    reference(0, 8, 8, {{0, 0}, {128, 0}, {128, 128}}, {c[0], c[1], c[2]});
    reference(0, 8, 8, {{0, 0}, {128, 128}, {0, 128}}, {c[3], c[4], c[5]});
    EXPECT_TRUE(same());
}

// Zero bytes, null and short rows, missing rows and tiles outside the grid
// draw nothing, while the map position still advances.
TEST_F(topdown, HiddenMissingAndOutsideTilesAreSkipped) {
    flat(2, 2);
    const complexground& a = build(0, 0, square());
    build(0, 1, square());
    build(1, 0, square());
    const complexground& d = build(1, 1, square(1));
    testrows rows;
    rows.rows = {{1, 1, 1}, {1, 0, 0}, {1, 1}, {1, 0, 1}};  // x = -1 .. 2
    rows.null = {false, false, true, false};
    // x from -1: tile column -1 is outside; row x = 1 is null.
    g->drawtiles(*state, 0, 0, 2048, -1, 0, 3, 3, rows);
    referencesquare(a, 8, 24, 8);
    EXPECT_TRUE(same());
    rows.null = {};
    rows.rows = {{0, 0}, {0, 1}};  // a short row: z = 2 is not there
    g->drawtiles(*state, 0, 0, 2048, 0, 0, 2, 3, rows);
    referencesquare(d, 8, 16, 8);
    EXPECT_TRUE(same());
    testrows none;
    g->drawtiles(*state, 0, 0, 2048, 0, 0, 2, 2, none);  // no rows at all
    g->drawtiles(*state, 0, 0, 2048, 2, 0, 0, 2, rows);  // xfrom >= xto
    EXPECT_TRUE(same());
}

TEST_F(topdown, NothingWithoutAColourBufferOrAContext) {
    flat(1, 1);
    build(0, 0, square());
    testrows rows = allvisible(1, 1);
    currentcolourbuffer = nullptr;
    g->drawtiles(*state, 0, 0, 2048, 0, 0, 1, 1, rows);
    currentcolourbuffer = target.data();
    EXPECT_TRUE(same());
    state->context = nullptr;
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { g->drawtiles(*state, 0, 0, 2048, 0, 0, 1, 1, rows); }));
    state->context = textures->context;
}

}  // namespace
