// Point sprites: projection, cull and size worked by hand for a camera that
// maps world (X, Y, Z) to screen (X / 8 + 16, Y / 8 + 16, Z / 2048 + 0.5);
// the pixels of each drawn point equal a direct call of the scaled blit or
// fillcircle with the record worked out here (those routines are checked
// against their references in their own tests).
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <limits>
#include <map>

#include "platform/support/aligned.h"
#include "rastel/canvas/depthtarget.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/sprite.h"
#include "rastel/canvas/viewport.h"
#include "rastel/draw2d/blitscaled.h"
#include "rastel/draw2d/fills.h"
#include "rastel/draw2d/pointsprites.h"
#include "support/targetfixture.h"
#include "support/texturecontext.h"

using namespace rastel;

namespace {

constexpr int32_t W = 32, H = 32;

// One point by its screen centre (sx, sy), world depth Z and projected size
// r (size r × 16384: the edge point lies r pixels right of the centre).
struct batch {
    std::vector<int32_t> positions, colours, sizes;
    std::vector<int16_t> ids;

    batch& raw(int32_t x, int32_t y, int32_t z, int32_t size, uint32_t colour, int16_t id) {
        positions.insert(positions.end(), {x, y, z});
        sizes.push_back(size);
        colours.push_back(int32_t(colour));
        ids.push_back(id);
        return *this;
    }
    batch& at(double sx, double sy, int32_t Z, int32_t r, uint32_t colour, int16_t id) {
        return raw(int32_t((sx - 16) * 8) * 4096, int32_t((sy - 16) * 8) * 4096, Z * 4096, r * 16384, colour, id);
    }
    pointbatch view(int32_t count) const {
        return {positions.data(), colours.data(), sizes.data(), ids.data(), count};
    }
    pointbatch view() const { return view(int32_t(ids.size())); }
};

// A drawn point as the draw should record it.
struct drawn {
    int32_t cx, cy;
    float z;
    int32_t r;
    uint32_t colour;
    int16_t id;  // -1: circle
};

class pointspritetest : public ::testing::Test {
protected:
    texturecontext textures;  // the current context, with a cache
    rendercontext& context = *textures.context;
    renderstate* state = platform::alignednew<renderstate>(&context);
    guardedblock actual{int64_t(W) * H}, expected{int64_t(W) * H};
    sprite actualtarget{0, 0, 0, 0, W, H, W, actual.data()};
    sprite expectedtarget{0, 0, 0, 0, W, H, W, expected.data()};
    std::vector<float> depths = std::vector<float>(size_t(W) * H, emptydepth);
    depthtarget depth{W, H, depths.data()};
    std::map<int16_t, uint32_t*> texels;  // where each loaded texture lies
    float maxdepth = 1.0f;                // of the viewport

    void SetUp() override {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        camera(1.0f);
        context.setviewmatrix(identity);
        std::vector<uint32_t> pattern(size_t(texturesize) * texturesize);
        for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = 0x80000000u | uint32_t(i * 2654435761u >> 8);
        load(3, pattern.data());
        std::vector<uint32_t> white(size_t(texturesize) * texturesize, 0xFFFFFFFFu);
        load(4, white.data());
        for (int32_t i = 0; i < W * H; ++i) actual.data()[i] = expected.data()[i] = uint32_t(i * 0x01030507);
        // The right half nearer than every point: depth-tested draws stop there.
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = W / 2; x < W; ++x) depths[size_t(y * W + x)] = 0.25f;
    }
    void TearDown() override {
        context.bindsprite(nullptr, nullptr);
        platform::aligneddelete(state);
    }

    // Projection diag(1/64, 1/64, 1/1024, w) under the viewport (8, 8, 16, 16).
    void camera(float w) {
        const float projection[16] = {1.0f / 64, 0, 0, 0, 0, 1.0f / 64, 0, 0, 0, 0, 1.0f / 1024, 0, 0, 0, 0, w};
        context.setprojectionmatrix(projection);
    }
    void load(int16_t id, const uint32_t* pixels, texturedescription info = {}) {
        textures.load(id, pixels, info);
        texels[id] = textures.cache().gettexture(id)->texels;
    }
    void bind(guardedblock* colour, bool withdepth) {
        sprite* target = colour == nullptr ? nullptr : colour == &actual ? &actualtarget : &expectedtarget;
        context.bindsprite(target, withdepth ? &depth : nullptr);
        setviewport({8, 8, 16, 16, 0.0f, maxdepth});
    }

    // Draws the batch into `actual` and the expected points directly into
    // `expected`, both bound the same way, and compares every pixel.
    void check(buffers bound, const pointbatch& points, const std::vector<drawn>& points_expected,
               const char* what) {
        const bool colour = bound != buffers::depthonly, withdepth = bound != buffers::colouronly;
        bind(colour ? &expected : nullptr, withdepth);
        for (const drawn& d : points_expected) {
            if (!colour) break;
            const int32_t half = d.r >> 1;
            if (d.id == -1) {
                fillcircle(context, d.cx, d.cy, d.z, half, d.colour, 1);
                continue;
            }
            const sprite texture{0, 0, 0, 0, texturesize, texturesize, texturerowpitch, texels.at(d.id)};
            const spritedraw blit = withdepth ? chooseblitspritescaleddepth(0, 1) : chooseblitspritescaled(0, 1);
            blit(texture, blitrecord{d.cx - half, d.cy - half, d.z, d.colour, d.r + 1, d.r + 1});
        }
        bind(colour ? &actual : nullptr, withdepth);
        drawpointsprites(*state, points);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                ASSERT_EQ(expected.data()[y * W + x], actual.data()[y * W + x]) << what << ": pixel " << x << "," << y;
        ASSERT_TRUE(actual.guardsintact()) << what;
    }

    // The box of pixels that differ from `before`, as {left, top, right, bottom} (exclusive).
    std::array<int32_t, 4> changedbox(const std::vector<uint32_t>& before) {
        std::array<int32_t, 4> box{W, H, 0, 0};
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                if (actual.data()[y * W + x] != before[size_t(y * W + x)])
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
        return box;
    }
};

constexpr float zof(int32_t Z) { return float(Z) / 2048.0f + 0.5f; }

TEST_F(pointspritetest, eachPointIsItsBlitOrCircleInArrayOrder) {
    batch b;
    b.at(10, 10, 0, 5, 0xC0FF8040u, -1)     // circle of radius 2
        .at(20, 12.5, 0, 1, 0xFFFFFFFFu, 3)  // 2 x 2 sprite at (20, 12)
        .at(14.5, 20, 100, 5, 0x80FF00FFu, 3)  // 6 x 6 at (12, 18), across the depth step
        .at(16, 21, 100, 5, 0xFF00FF00u, 4)  // drawn over the last one
        .at(6, 6, 0, -4, 0xFFFFFFFFu, 3)     // a negative size: r = 4
        .at(3, 20, 0, 0, 0xFFFFFFFFu, 3)     // r = 0: nothing
        .at(8, 22, 0, 3, 0xFFFFFFFFu, 9)     // a texture the cache cannot supply: only this point
        .at(22, 4, -200, 7, 0xFF102030u, -1);
    const std::vector<drawn> points{{10, 10, zof(0), 5, 0xC0FF8040u, -1}, {20, 12, zof(0), 1, 0xFFFFFFFFu, 3},
                                    {14, 20, zof(100), 5, 0x80FF00FFu, 3}, {16, 21, zof(100), 5, 0xFF00FF00u, 4},
                                    {6, 6, zof(0), 4, 0xFFFFFFFFu, 3},     {22, 4, zof(-200), 7, 0xFF102030u, -1}};
    check(buffers::colouronly, b.view(), points, "colour only");
    check(buffers::colourdepth, b.view(), points, "colour and depth");
}

TEST_F(pointspritetest, sizesAndPlacesByHand) {
    struct row {
        const char* what;
        int32_t r;
        int16_t id;
        std::array<int32_t, 4> box;
    };
    const row rows[] = {
        {"r = 1: a 2 x 2 sprite at (cx, cy)", 1, 4, {10, 12, 12, 14}},
        {"r = 5: a 6 x 6 sprite at (cx - 2, cy - 2)", 5, 4, {8, 10, 14, 16}},
        {"r = 5, id -1: a circle of radius 2", 5, -1, {8, 10, 13, 15}},
        {"r = 0: nothing", 0, 4, {W, H, 0, 0}},
    };
    for (const row& r : rows) {
        std::fill_n(actual.data(), W * H, 0u);
        const std::vector<uint32_t> before(size_t(W) * H, 0u);
        bind(&actual, false);
        batch b;
        b.at(10.75, 12.25, 0, r.r, 0xFFFFFFFFu, r.id);
        drawpointsprites(*state, b.view());
        EXPECT_EQ(r.box, changedbox(before)) << r.what;
    }
}

TEST_F(pointspritetest, positionsAreFlooredToWholeUnits) {
    batch b;
    b.raw(-2048, 6144, 0, 16384, 0xFFFFFFFFu, -1);  // world (-1, 1, 0): screen (15.875, 16.125), one pixel
    const std::vector<uint32_t> before(actual.data(), actual.data() + W * H);
    bind(&actual, false);
    drawpointsprites(*state, b.view());
    EXPECT_EQ((std::array<int32_t, 4>{15, 16, 16, 17}), changedbox(before));
}

TEST_F(pointspritetest, theSizeFollowsTheViewsFirstColumn) {
    // World y counts into screen x too, and the view's x axis (its first
    // column) is (1, 1, 0): the edge point moves 2 pixels per 1 of size
    // where the first row (1, 0, 0) would move it 1.
    context.viewprojection[4] = 1.0f / 64;
    context.viewmatrix[4] = 1.0f;
    batch b;
    b.raw(0, 0, 0, 16384 * 2, 0xFFFFFFFFu, -1);
    check(buffers::colouronly, b.view(), {{16, 16, zof(0), 4, 0xFFFFFFFFu, -1}}, "first column");
}

TEST_F(pointspritetest, theCullKeepsCentresInsideTheBoxFromZero) {
    // Viewport (8, 8, 16, 16): the box is 0 .. 24 across and down, depths
    // 0 (near, excluded) .. 32767 (far, included); with the depth range
    // 0 .. 0.5 the far value is 16383 and Z = 1024 lies at 0.5, 16383.5
    // rounded to 16384.
    struct row {
        const char* what;
        double sx, sy;
        int32_t Z;
        bool kept;
        float maxdepth = 1.0f;
    };
    const row rows[] = {
        {"x -0.625 rounds to -1", -0.625, 12, 0, false},
        {"x -0.5 rounds to 0", -0.5, 12, 0, true},
        {"left of the viewport but not of 0", 2, 12, 0, true},
        {"x exactly on the right edge", 24, 12, 0, true},
        {"x 24.5 rounds to 24 (ties to even)", 24.5, 12, 0, true},
        {"x 24.625 rounds past the edge", 24.625, 12, 0, false},
        {"y -0.625", 12, -0.625, 0, false},
        {"y 24.5", 12, 24.5, 0, true},
        {"y 24.625", 12, 24.625, 0, false},
        {"depth rounding to the near value", 12, 12, -1024, false},
        {"depth just behind the near value", 12, 12, -1023, true},
        {"depth equal to the far value", 12, 12, 1024, true},
        {"depth past the far value", 12, 12, 1024, false, 0.5f},
    };
    for (const row& r : rows) {
        maxdepth = r.maxdepth;
        batch b;
        b.at(r.sx, r.sy, r.Z, 5, 0xFFC08040u, -1);  // a circle of radius 2: partly inside even when culled
        std::vector<drawn> points;
        if (r.kept) points.push_back({int32_t(r.sx), int32_t(r.sy), zof(r.Z), 5, 0xFFC08040u, -1});
        check(buffers::colouronly, b.view(), points, r.what);
    }
}

TEST_F(pointspritetest, aClipWOfZeroOrADepthBehindTheEyeIsCulled) {
    batch b;
    b.at(12, 12, 0, 5, 0xFFFFFFFFu, -1).at(12, 12, 0, 5, 0xFFFFFFFFu, 4);
    camera(0.0f);
    check(buffers::colouronly, b.view(), {}, "w = 0");
    // w = -1: clip z = -3 divides to +3, and its sign keeps it behind the
    // eye (depth -1) instead of past the far value (clamped to 32767).
    camera(-1.0f);
    batch behind;
    behind.raw(0, 0, -3072 * 4096, 16384 * 5, 0xFFFFFFFFu, -1);
    check(buffers::colouronly, behind.view(), {}, "negative clip z");
}

// A fetch of a scrolling texture queues it for animation: the queue shows
// whether the draw asked the cache for texture 5.
class fetchtest : public pointspritetest {
protected:
    const textureslot* slot = nullptr;
    void SetUp() override {
        pointspritetest::SetUp();
        texturedescription scrolling;
        scrolling.uspeed = 3;
        std::vector<uint32_t> grey(size_t(texturesize) * texturesize, 0xFF808080u);
        load(5, grey.data(), scrolling);
        slot = textures.cache().gettexture(5);
        textures.cache().animate(0);  // empties the queue
        ASSERT_EQ(0, slot->queued);
    }
};

TEST_F(fetchtest, aCountOfZeroOrLessDrawsAndAsksNothing) {
    batch b;
    b.at(12, 12, 0, 5, 0xFFFFFFFFu, 5).at(12, 12, 0, 5, 0xFFFFFFFFu, -1);
    for (int32_t count : {0, -1, INT32_MIN}) check(buffers::colourdepth, b.view(count), {}, "count 0 or less");
    EXPECT_EQ(0, slot->queued);
}

TEST_F(fetchtest, depthOnlyDrawsNothingYetFetchesTextures) {
    batch b;
    b.at(12, 12, 0, 5, 0xFFFFFFFFu, -1).at(12, 12, 0, 5, 0xFFFFFFFFu, 5);
    const std::vector<float> depthbefore = depths;
    check(buffers::depthonly, b.view(), {}, "depth only");
    EXPECT_EQ(1, slot->queued) << "the fetch queued the scrolling texture";
    EXPECT_EQ(depthbefore, depths);
}

TEST_F(pointspritetest, faultsSkipOnlyTheirPoint) {
    batch b;
    b.at(10, 10, 0, 5, 0xFFFF0000u, -1).at(20, 20, 0, 3, 0xFFFFFFFFu, 3);
    const std::vector<drawn> both{{10, 10, zof(0), 5, 0xFFFF0000u, -1}, {20, 20, zof(0), 3, 0xFFFFFFFFu, 3}};

    // The size comes from the view matrix's first column, which alone may
    // make the edge point NaN or throw it past 2^31.
    const float saved = context.viewmatrix[0];
    context.viewmatrix[0] = std::numeric_limits<float>::quiet_NaN();
    check(buffers::colouronly, b.view(), {}, "a NaN size");
    // Axis 65536: size 1 gives 65536 / 2048 / 8 = 4 pixels, size 2^31 - 1
    // about 8.6e9, past 2^31.
    context.viewmatrix[0] = 65536.0f;
    batch huge = b;
    huge.sizes = {INT32_MAX, 1};
    check(buffers::colouronly, huge.view(), {{20, 20, zof(0), 4, 0xFFFFFFFFu, 3}}, "a difference past 2^31");
    context.viewmatrix[0] = saved;

    // A very large circle and sprite stay bounded by the target.
    batch large;
    large.at(10, 10, 0, 1 << 16, 0xFFFF0000u, -1).at(20, 20, 0, 1 << 16, 0xFFFFFFFFu, 3);
    check(buffers::colourdepth, large.view(),
          {{10, 10, zof(0), 1 << 16, 0xFFFF0000u, -1}, {20, 20, zof(0), 1 << 16, 0xFFFFFFFFu, 3}}, "large sizes");

    // Without a texture cache the textured points are skipped, the circles drawn.
    texturecache* cache = context.textures;
    context.textures = nullptr;
    check(buffers::colouronly, b.view(), {both[0]}, "no texture cache");
    context.textures = cache;
}

}  // namespace
