// The tile draw: the path by bound buffers, the projection into the render
// state's screen vertices (height-blend displacement, the sign of clip
// depth), the tile colour in height-blend mode, and what refuses to draw.
#include <cmath>
#include <cstring>
#include <vector>

#include "rastel/util/memorymanager/memorymanager.h"
#include "support/arenamover.h"
#include "support/callingjava.h"
#include "support/nativethrow.h"
#include "tests/cpp/raster/rasterfixture.h"
#include "tilespy.h"

using namespace rastel;
using groundtest::captured;
using groundtest::tiledata;

namespace {

constexpr uint32_t tilecolour = 0x11223344;  // the tile fixture's

void setmatrix(float* m, std::initializer_list<float> rows) { std::copy(rows.begin(), rows.end(), m); }

class tiledraw : public groundtest::tiledrawfixture {
protected:
    void SetUp() override {
        tiledrawfixture::SetUp();
        for (size_t i = 0; i < colour.count; ++i) colour.data[i] = 0x55555555u;
        for (size_t i = 0; i < depth.count; ++i) depth.data[i] = emptydepth;
        currentstride = 64;
        // Seen from above: screen x = world x / 2, screen y = 64 - world z / 2,
        // depth 0.75 + world y / 2000.
        identity(context().viewmatrix);
        setmatrix(context().viewprojection, {1 / 64.0f, 0, 0, 0, 0, 0, 0.001f, 0, 0, -1 / 64.0f, 0, 0, -1, 1, 0.5f, 1});
    }
    static void identity(float* m) { setmatrix(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}); }

    void bind(bool withcolour, bool withdepth) {
        currentcolourbuffer = withcolour ? colour.data : nullptr;
        currentdepthbuffer = withdepth ? depth.data : nullptr;
    }
    bool depthwritten() const {
        for (size_t i = 0; i < depth.count; ++i)
            if (depth.data[i] != emptydepth) return true;
        return false;
    }
    bool colourwritten() const {
        for (size_t i = 0; i < colour.count; ++i)
            if (colour.data[i] != 0x55555555u) return true;
        return false;
    }
    bool hbvectoruntouched() const {
        const float4& v = heightblendcolourvector;
        return v.x == 7.0f && v.y == 7.0f && v.z == 7.0f && v.w == 7.0f;
    }
    bool tilecolourvector() const {
        const float4& v = heightblendcolourvector;
        return v.x == 0x44 * 256.0f && v.y == 0x33 * 256.0f && v.z == 0x22 * 256.0f && v.w == 0x11 * 256.0f;
    }

    // Two triangles covering the tile, front-facing as seen from above, and
    // one map-only triangle.
    static tiledata square() {
        tiledata d;
        d.triangle({{0, 0}, {128, 0}, {128, 128}}, 0x1234).triangle({{0, 0}, {128, 128}, {0, 128}}, 0x2345);
        d.triangle({{0, 0}, {64, 64}, {0, 64}}, -1);
        return d;
    }
    complexground& squaretile(uint32_t groundflags = 0) {
        flat(1, 1, 128, groundflags);
        return build(0, 0, square());
    }

    rastertest::alignedbuffer<uint32_t> colour{64 * 64};
    rastertest::alignedbuffer<float> depth{64 * 64};
};

// A context whose texture requests reach `java`.
class tiledrawcallingjava : public tiledraw {
protected:
    tiledrawcallingjava() { javaside = &java; }
    callingjava java;
};

// Only colour with depth draws through the triangle members; depth alone
// draws depth; without a depth buffer nothing happens at all, in either
// height-blend mode.
TEST_F(tiledraw, BuffersChooseThePath) {
    struct row {
        bool colour, depth;
        bool members, depthdrawn;
    } rows[] = {{true, true, true, true}, {false, true, false, true}, {true, false, false, false},
                {false, false, false, false}};
    for (const row& r : rows)
        for (bool heightblend : {false, true}) {
            SCOPED_TRACE(std::to_string(r.colour) + std::to_string(r.depth) + (heightblend ? " heightblend" : ""));
            groundtest::spytables spies(state);
            complexground& tile = squaretile(groundkeepshadows);
            g->dirtytiles.as<uint8_t>()[0] = 1;
            context().heightblendenabled = heightblend;
            heightblendcolourvector = float4(7, 7, 7, 7);
            for (size_t i = 0; i < depth.count; ++i) depth.data[i] = emptydepth;
            bind(r.colour, r.depth);
            tile.draw(state, *g, 0, 0);
            EXPECT_EQ(r.members ? 2u : 0u, captured.size());
            for (const auto& c : captured) EXPECT_EQ(heightblend, c.heightblend);
            EXPECT_EQ(r.depthdrawn && !r.members, depthwritten());
            EXPECT_FALSE(colourwritten());
            const bool drawn = r.depth;
            EXPECT_EQ(drawn ? 0 : 1, g->dirtytiles.as<uint8_t>()[0]) << "the shadow square refreshed";
            EXPECT_EQ(drawn, !tile.shadowstrip.isnull());
            // The tile colour, then each height-blend triangle's {1, 0, 0, 1}.
            const float4& v = heightblendcolourvector;
            if (!drawn || !heightblend) EXPECT_TRUE(hbvectoruntouched());
            else if (r.members) EXPECT_TRUE(v.x == 1.0f && v.y == 0.0f && v.z == 0.0f && v.w == 1.0f);
            else EXPECT_TRUE(tilecolourvector());
        }
}

TEST_F(tiledraw, MapOnlyTrianglesDrawNothing) {
    flat(1, 1, 128, groundkeepshadows);
    tiledata d;
    d.triangle({{0, 0}, {128, 128}, {128, 0}}, -1);
    complexground& tile = build(0, 0, d);
    ASSERT_EQ(1, tile.kindcounts[kindmaponly]);
    g->dirtytiles.as<uint8_t>()[0] = 1;
    context().heightblendenabled = true;
    state->screenvertices[0] = float4(1, 2, 3, 4);
    for (bool withcolour : {true, false}) {
        bind(withcolour, true);
        tile.draw(state, *g, 0, 0);
    }
    EXPECT_EQ(1, g->dirtytiles.as<uint8_t>()[0]);
    EXPECT_TRUE(tile.shadowstrip.isnull());
    EXPECT_TRUE(hbvectoruntouched());
    EXPECT_FALSE(depthwritten() || colourwritten());
    EXPECT_EQ(2.0f, state->screenvertices[0].y) << "no vertex projected";
}

// Vertex 0 at world (0, 100, 0) with blend offset 30, seen through an
// identity projection (screen y = 32 y + 32) and a view that only moves
// depth by dz: the far plane at 5000, so the displacement starts at depth
// 2952 and is whole (y - 30 + 10 = 80) from 4000.
TEST_F(tiledraw, HeightBlendDisplacement) {
    flat(1, 1);
    tiledata d = square();
    d.ys.assign(d.xs.size(), 100);
    d.blends.assign(d.xs.size(), 30);
    complexground& tile = build(0, 0, d, 1);
    ASSERT_FALSE(tile.blendoffsets.isnull());
    fardistance = 5000.0f;
    identity(context().viewprojection);
    bind(true, true);
    groundtest::spytables spies(state);
    struct row {
        bool heightblend;
        float depth, y;
    } rows[] = {
        {true, 2952.0f, 100.0f}, {true, -3000.0f, 100.0f}, {true, 4000.0f, 80.0f},
        {true, 9000.0f, 80.0f},  {true, 3476.0f, 90.0f},   {false, 4000.0f, 100.0f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.depth) + (r.heightblend ? " heightblend" : ""));
        context().heightblendenabled = r.heightblend;
        float* v = context().viewmatrix;
        identity(v);
        v[14] = r.depth;
        tile.draw(state, *g, 0, 0);
        const float y = (state->screenvertices[0].y - 32.0f) / 32.0f;
        if (r.depth == 3476.0f) EXPECT_NEAR(r.y, y, 1e-3f) << "half way";
        else EXPECT_EQ(r.y, y);
        EXPECT_EQ(0.0f * 32.0f + 32.0f, state->screenvertices[0].x);
    }
}

// Height blend without blend offsets: nothing moves, yet the height-blend
// members draw.
TEST_F(tiledraw, HeightBlendWithoutOffsets) {
    complexground& tile = squaretile();
    ASSERT_TRUE(tile.blendoffsets.isnull());
    fardistance = 5000.0f;
    context().viewmatrix[14] = 4500.0f;
    context().heightblendenabled = true;
    bind(true, true);
    groundtest::spytables spies(state);
    tile.draw(state, *g, 0, 0);
    ASSERT_EQ(2u, captured.size());
    for (const auto& c : captured) EXPECT_TRUE(c.heightblend);
    // Vertex 2 at world (128, 0, 128): (64, 0) with depth 0.75, undisplaced.
    const float4& s = state->screenvertices[2];
    EXPECT_TRUE(s.x == 64.0f && s.y == 0.0f && s.z == 0.75f && s.w == 0.75f);
}

// Clip z below 0 keeps its sign through a negative w: vertex 0 at clip
// (0, 0, -5, -1) gets depth -5 (screen -2), not 5; vertex 2 at clip z 123,
// w -1 keeps the quotient's -123 (screen -61).
TEST_F(tiledraw, NegativeClipDepth) {
    complexground& tile = squaretile();
    setmatrix(context().viewprojection, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, -1});
    bind(true, true);
    groundtest::spytables spies(state);
    tile.draw(state, *g, 0, 0);
    EXPECT_EQ(-2.0f, state->screenvertices[0].z);
    EXPECT_EQ(-2.0f, state->screenvertices[0].w);
    EXPECT_EQ(-61.0f, state->screenvertices[2].z);
}

TEST_F(tiledraw, DepthOnlyInHeightBlendModeLeavesTheTileColour) {
    complexground& tile = squaretile();
    ASSERT_EQ(tilecolour, tile.tilecolour);
    context().heightblendenabled = true;
    bind(false, true);
    tile.draw(state, *g, 0, 0);
    EXPECT_TRUE(tilecolourvector());
    // The square at depth 0.75 (64 x 64 pixels, its edges by the fill rules).
    size_t drawn = 0;
    for (size_t i = 0; i < depth.count; ++i) {
        if (depth.data[i] == emptydepth) continue;
        ASSERT_EQ(0.75f, depth.data[i]) << i;
        ++drawn;
    }
    EXPECT_GT(drawn, 62u * 62u);
}

TEST_F(tiledraw, ARenderStateWithoutContextRaises) {
    complexground& tile = squaretile();
    bind(true, true);
    groundtest::spytables spies(state);
    state->context = nullptr;
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { tile.draw(state, *g, 0, 0); }));
    state->context = textures->context;
    EXPECT_TRUE(captured.empty());
    EXPECT_EQ(0.0f, state->screenvertices[0].x);
}

// Vertices past the work area: nothing at all.
TEST_F(tiledraw, MoreVerticesThanTheWorkAreaDrawNothing) {
    complexground& tile = squaretile();
    allocatedmemory many = arena->allocatearray<16, 16>(renderstatevertices + 1);
    std::memset(many.data, 0, 16 * (renderstatevertices + 1));
    tile.vertices = many;
    many.release();
    context().heightblendenabled = true;
    groundtest::spytables spies(state);
    for (bool withcolour : {true, false}) {
        bind(withcolour, true);
        tile.draw(state, *g, 0, 0);
    }
    EXPECT_TRUE(captured.empty());
    EXPECT_FALSE(depthwritten());
    EXPECT_TRUE(hbvectoruntouched());
}

}  // namespace

// Java may move the tile's and the ground's blocks while a triangle waits on a
// texture request: every triangle after it reaches its setup as in a draw in
// which nothing moved.
TEST_F(tiledrawcallingjava, BlocksMovedInATextureRequestAreReadWhereTheyNowAre) {
    flat(1, 1);
    // One triangle of each kind over corners of its own; every texture is
    // one that only Java supplies.
    const int32_t ids[5][3] = {{21, 22, 23}, {24, 25, 26}, {27, 27, 27}, {28, 28, 28}, {-1, -1, -1}};
    const int32_t sizes[5] = {256, 128, 64, 128, 128};
    tiledata d;
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t xs[3] = {20 * i, 20 * i + 16, 20 * i + 16}, zs[3] = {0, 0, 100};
        for (int k = 0; k < 3; ++k) {
            d.xs.push_back(xs[k]);
            d.zs.push_back(zs[k]);
            d.colours.push_back(0x1234 + 0x321 * i);
            d.textures.push_back(ids[i][k]);
            d.texturesizes.push_back(sizes[i]);
        }
    }
    complexground& tile = build(0, 0, d);
    java.requests = 0;  // the build asked for descriptions
    java.texturerequest = [&](int16_t id) {
        const std::vector<uint32_t> texels(texturesize * texturesize, 0xFF000000u | static_cast<uint32_t>(id));
        int32_t values[texturedescriptionvalues];
        texturedescription{}.fill(values);
        textures->cache().settexture(id, texels.data(), values);
        const void* before = tile.vertices.data;
        moveeveryblock(*arena);
        EXPECT_NE(before, tile.vertices.data);
        return true;
    };
    bind(true, true);
    groundtest::spytables spies(state);
    tile.draw(state, *g, 0, 0);
    const std::vector<groundtest::capture> moved = captured;
    EXPECT_EQ(8, java.requests);
    captured.clear();
    const uint64_t changes = addresschanges;
    tile.draw(state, *g, 0, 0);  // every texture held now
    EXPECT_EQ(changes, addresschanges);
    EXPECT_EQ(8, java.requests);

    ASSERT_EQ(5u, captured.size());
    ASSERT_EQ(5u, moved.size());
    for (size_t i = 0; i < moved.size(); ++i) {
        const groundtest::capture &a = moved[i], &b = captured[i];
        const tilekind kind = b.kind;
        SCOPED_TRACE("kind " + std::to_string(kind));
        EXPECT_EQ(static_cast<tilekind>(i), kind);
        EXPECT_EQ(kind == kinduntextured, b.gouraud);
        EXPECT_TRUE(a.kind == b.kind && a.gouraud == b.gouraud && a.fog == b.fog && a.shadow == b.shadow &&
                    a.translucent == b.translucent);
        EXPECT_EQ(0, std::memcmp(b.record.vertices, a.record.vertices, sizeof a.record.vertices));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(0, std::memcmp(b.record.colours[k].word, a.record.colours[k].word, 8));
        if (b.gouraud) continue;
        EXPECT_EQ(0, std::memcmp(b.record.texcoords, a.record.texcoords, sizeof a.record.texcoords));
        const size_t scales = static_cast<size_t>(texturescalesper(kind)) * sizeof(f32x4);
        EXPECT_EQ(0, std::memcmp(b.record.mapscales, a.record.mapscales, scales));
        EXPECT_EQ(0, std::memcmp(b.record.mapoffsets, a.record.mapoffsets, scales));
        EXPECT_EQ(b.record.texels, a.record.texels);
        if (textureidsper(kind) == 3) {
            EXPECT_EQ(b.record.texels2, a.record.texels2);
            EXPECT_EQ(b.record.texels3, a.record.texels3);
        }
    }
}
