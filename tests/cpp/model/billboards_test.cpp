// Billboards through the face loops: placement by hand, the cull box, the
// choice of blit (recorders in place of the scaled blits), pixels against
// the blits called directly, depth, and order after the faces.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "capture.h"
#include "drawfixture.h"
#include "rastel/canvas/depthtarget.h"
#include "rastel/canvas/sprite.h"
#include "rastel/draw2d/blitscaled.h"
#include "rastel/draw2d/blitsprite.h"
#include "rastel/model/billboards.h"
#include "support/targetfixture.h"

using namespace rastel;
using namespace modeltest;

namespace {

// ---- recorders in place of the blits of both billboard tables ----

struct blitcall {
    int table;  // 0 colourdepth, 1 colouronly
    int op;     // -1: the unbound member
    int blend;
    sprite image;
    blitrecord record;
};

std::vector<blitcall> blitcalls;

template <int table, int op, int blend>
void recordblit(const sprite& image, const blitrecord& record) {
    blitcalls.push_back({table, op, blend, image, record});
}

class recordingblits {
public:
    recordingblits() {
        blitcalls.clear();
        saved[0] = memberbillboardblits<buffers::colourdepth>();
        saved[1] = memberbillboardblits<buffers::colouronly>();
        install<0>(memberbillboardblits<buffers::colourdepth>(), std::make_integer_sequence<int, 15>{});
        install<1>(memberbillboardblits<buffers::colouronly>(), std::make_integer_sequence<int, 15>{});
    }
    ~recordingblits() {
        memberbillboardblits<buffers::colourdepth>() = saved[0];
        memberbillboardblits<buffers::colouronly>() = saved[1];
    }
    recordingblits(const recordingblits&) = delete;
    recordingblits& operator=(const recordingblits&) = delete;

private:
    template <int table, int... k>
    static void install(billboardblits& blits, std::integer_sequence<int, k...>) {
        ((blits.bound[k / 3][k % 3] = &recordblit<table, k / 3, k % 3>), ...);
        blits.unbound = &recordblit<table, -1, -1>;
    }
    billboardblits saved[2];
};

struct board {
    float x, y, z;  // the anchor vertex
    uint16_t width, height;
    int16_t texture;
    uint8_t op = 1, blend = 0;  // plain copy
    uint32_t colour = 0xFFFFFFFF;
    float scalex = 1.0f, scaley = 1.0f, offsetx = 0.0f, offsety = 0.0f;
};

std::vector<uint32_t> randomwords(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> words(count);
    for (uint32_t& w : words) w = random();
    return words;
}

// Draw fields an earlier draw left.
constexpr int32_t oldfield = 777;

// Adds one anchor face (its three corners one vertex, so the loops cull the
// face itself) and one billboard per board, after the model's own faces.
void addboards(modelspec& s, const std::vector<board>& boards) {
    for (const board& b : boards) {
        const uint16_t v = static_cast<uint16_t>(s.positions.size());
        s.positions.push_back(float4(b.x, b.y, b.z, 1.0f));
        s.face(v, v, v, 0);
    }
}

void setboards(ownedmodel& m, const std::vector<board>& boards, uint16_t firstanchor) {
    std::vector<billboard> definitions;
    std::vector<billboardscreen> screens;
    for (size_t i = 0; i < boards.size(); ++i) {
        const board& b = boards[i];
        definitions.push_back({static_cast<uint16_t>(firstanchor + i), b.width, b.height, b.texture, b.blend, b.op, 0});
        screens.push_back({b.colour, b.scalex, b.scaley, b.offsetx, b.offsety, oldfield, oldfield, oldfield, oldfield,
                           float(oldfield), 0});
    }
    m.m->billboards = fill<12, 2>(m.arena, definitions);
    m.m->billboardscreens = fill<44, 4>(m.arena, screens);
}

// A model of the given faces (spec) and boards.
struct boardmodel {
    std::unique_ptr<ownedmodel> owned;
    boardmodel(modelspec s, const std::vector<board>& boards) {
        const uint16_t first = static_cast<uint16_t>(s.a.size());
        addboards(s, boards);
        owned = std::make_unique<ownedmodel>(s);
        setboards(*owned, boards, first);
    }
    model& operator*() { return *owned->m; }
    billboardscreen& screen(int i) { return owned->m->billboardscreendata()[i]; }
};

const float identity[16] __attribute__((aligned(16))) = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Model (x, y, z) to pixel (32 + x, 32 + y) at depth 0.5 + 0.5 z with the
// identity view and the 64 x 64 viewport.
const float scaleprojection[16] __attribute__((aligned(16))) = {1.0f / 32, 0, 0, 0, 0, 1.0f / 32, 0, 0,
                                                                0, 0, 1, 0, 0, 0, 0, 1};

class billboardsfixture : public drawfixture {
protected:
    static constexpr int size = 64;
    guardedblock colour{size * size};
    guardedblock depth{size * size};
    sprite coloursprite{};
    depthtarget depthbuffer{};
    textureslot* plain = nullptr;

    void SetUp() override {
        drawfixture::SetUp();
        coloursprite = sprite{0, 0, 0, 0, size, size, size, colour.data()};
        depthbuffer = depthtarget{size, size, depths()};
        for (int i = 0; i < size * size; ++i) {
            colour.data()[i] = 0;
            depths()[i] = 1.0f;
        }
        bind(true, true);
        context->setviewmatrix(identity);
        context->setprojectionmatrix(scaleprojection);
        setviewport({0, 0, size, size, 0.0f, 1.0f});
        plain = loadtexture(5, std::vector<uint32_t>(128 * 128, 0xFF112233), 0, false);
    }
    void TearDown() override {
        EXPECT_TRUE(colour.guardsintact());
        EXPECT_TRUE(depth.guardsintact());
        context->bindsprite(nullptr, nullptr);
        drawfixture::TearDown();
    }
    float* depths() { return reinterpret_cast<float*>(depth.data()); }
    void bind(bool withcolour, bool withdepth) {
        context->bindsprite(withcolour ? &coloursprite : nullptr, withdepth ? &depthbuffer : nullptr);
    }
    // mode: point lights 1, fog 2, height blend 4.
    void draw(model& m, buffers b, const float* transform = identity, int mode = 0,
              const facesetupfamily& setups = memberfacesetups) {
        const faceloopmode loop{(mode & 1) != 0, (mode & 2) != 0, (mode & 4) != 0, b};
        choosefaceloop(loop)(m, *state, transform, setups.of(loop));
    }
    uint32_t pixel(int x, int y) { return colour.data()[y * size + x]; }
};

}  // namespace

// View: a quarter turn about z (camera x is world -y) and a shift of (10,
// 20); transform: a shift of (1, 1, 0). The vertex (3, -2, 0.5) is world (4,
// -1, 0.5), camera (11, 24, 0.5), screen (43, 56) at depth 0.75. Half width 5
// and half height 7 world units are 5 and 7 pixels along the camera's axes.
TEST_F(billboardsfixture, PlacementAndTheBlitRecordByHand) {
    const float view[16] __attribute__((aligned(16))) = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1};
    const float transform[16] __attribute__((aligned(16))) = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1};
    context->setviewmatrix(view);
    struct row {
        const char* what;
        float scalex, scaley, offsetx, offsety;
        int32_t screenx, screeny;
        int32_t x, y, width, height;
    } rows[] = {
        {"plain", 1, 1, 0, 0, 43, 56, 38, 49, 10, 14},
        {"camera-space offsets move the centre", 1, 1, 2, -3, 45, 53, 40, 46, 10, 14},
        {"odd sizes halve toward zero", 1.5f, 0.5f, 0, 0, 43, 56, 36, 53, 15, 7},
        {"scale 0 and below", 0, -1.5f, 0, 0, 43, 56, 43, 66, 0, -21},
        {"a huge scale wraps", 1e30f, 1, 0, 0, 43, 56, int32_t(43u + 0x40000000u), 49, INT32_MIN, 14},
    };
    for (const row& r : rows) {
        board b{3, -2, 0.5f, 5, 7, 5};
        b.colour = 0x80402010;
        b.scalex = r.scalex;
        b.scaley = r.scaley;
        b.offsetx = r.offsetx;
        b.offsety = r.offsety;
        boardmodel m({}, {b});
        recordingblits blits;
        draw(*m, buffers::colourdepth, transform);
        const billboardscreen& s = m.screen(0);
        EXPECT_EQ(r.screenx, s.screenx) << r.what;
        EXPECT_EQ(r.screeny, s.screeny) << r.what;
        EXPECT_EQ(5, s.screenwidth) << r.what;
        EXPECT_EQ(7, s.screenheight) << r.what;
        EXPECT_EQ(0.75f, s.depth) << r.what;
        ASSERT_EQ(1u, blitcalls.size()) << r.what;
        const blitcall& c = blitcalls[0];
        EXPECT_EQ((std::vector<int>{0, 1, 0}), (std::vector<int>{c.table, c.op, c.blend})) << r.what;
        EXPECT_EQ(r.x, c.record.x) << r.what;
        EXPECT_EQ(r.y, c.record.y) << r.what;
        EXPECT_EQ(r.width, c.record.width) << r.what;
        EXPECT_EQ(r.height, c.record.height) << r.what;
        EXPECT_EQ(0.75f, c.record.z) << r.what;
        EXPECT_EQ(0x80402010u, c.record.colour) << r.what;
        // The sprite over the slot: 128 x 128, rows 256 texels apart, no trims.
        const sprite& image = c.image;
        EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0, 128, 128, 256}),
                  (std::vector<int32_t>{image.offsetx, image.offsety, image.padright, image.padbottom, image.width,
                                        image.height, image.stride}));
        EXPECT_EQ(plain->texels, image.pixels);
    }
}

// Through a perspective projection (clip w = view z) the sizes shrink with
// distance: (1, -1, 4) lands on (32 + 32 x / z, 32 + 32 y / z) = (40, 24).
TEST_F(billboardsfixture, PerspectiveDividesCentreAndEdges) {
    const float perspective[16] __attribute__((aligned(16))) = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 1, 0, 0, 0, 0};
    context->setprojectionmatrix(perspective);
    for (float offsetx : {0.0f, 2.0f}) {
        board b{1, -1, 4, 4, 2, 5};
        b.offsetx = offsetx;
        boardmodel m({}, {b});
        recordingblits blits;
        draw(*m, buffers::colourdepth);
        const billboardscreen& s = m.screen(0);
        EXPECT_EQ(offsetx == 0 ? 40 : 56, s.screenx);  // (1 + 2) / 4 x 32 + 32
        EXPECT_EQ(24, s.screeny);
        EXPECT_EQ(32, s.screenwidth);   // (1 + 4) / 4 x 32 - 1 / 4 x 32
        EXPECT_EQ(16, s.screenheight);  // |(-1 + 2) / 4 - (-1) / 4| x 32
        EXPECT_EQ(0.75f, s.depth);
        EXPECT_EQ(1u, blitcalls.size());
    }
}

TEST_F(billboardsfixture, CullBoxEdges) {
    const float negativew[16] __attribute__((aligned(16))) = {1.0f / 32, 0, 0, 0, 0, 1.0f / 32, 0, 0,
                                                              0, 0, 1, 0, 0, 0, 0, -1};
    struct row {
        const char* what;
        viewportrecord viewport;
        bool negativew;
        float x, y, z;
        bool drawn;
    } rows[] = {
        {"centre on the right edge", {0, 0, 64, 64, 0, 1}, false, 32, 0, 0, true},
        {"centre on the bottom edge", {0, 0, 64, 64, 0, 1}, false, 0, 32, 0, true},
        {"one right of the edge", {0, 0, 64, 64, 0, 1}, false, 33, 0, 0, false},
        {"x rounds to nearest: 64.6 is 65", {0, 0, 64, 64, 0, 1}, false, 32.6f, 0, 0, false},
        {"x of -1", {0, 0, 64, 64, 0, 1}, false, -33, 0, 0, false},
        {"y of -1", {0, 0, 64, 64, 0, 1}, false, 0, -33, 0, false},
        {"x of -0.4 rounds to 0", {0, 0, 64, 64, 0, 1}, false, -32.4f, 0, 0, true},
        {"left of a viewport at 64 but right of 0", {64, 0, 64, 64, 0, 1}, false, -86, 0, 0, true},
        {"left of a viewport at 64 and of 0", {64, 0, 64, 64, 0, 1}, false, -97, 0, 0, false},
        {"negative depth", {0, 0, 64, 64, 0, 1}, false, 0, 0, -1.5f, false},
        {"depth 0 at the near value 0", {0, 0, 64, 64, 0, 1}, false, 0, 0, -1, false},
        {"depth just above the near value", {0, 0, 64, 64, 0.25f, 1}, false, 0, 0, -1, true},
        {"depth rounding to the near value", {0, 0, 64, 64, 0.25f, 1}, false, 0, 0, -1.00008f, false},
        {"beyond the far value", {0, 0, 64, 64, 0, 0.5f}, false, 0, 0, 1.2f, false},
        {"inside the far value", {0, 0, 64, 64, 0, 0.5f}, false, 0, 0, 0.99f, true},
        {"negative clip z over negative w", {0, 0, 64, 64, 0, 1}, true, 0, 0, -1.5f, false},
        {"positive clip z over negative w", {0, 0, 64, 64, 0, 1}, true, 0, 0, 0.5f, true},
    };
    for (const row& r : rows) {
        setviewport(r.viewport);
        context->setprojectionmatrix(r.negativew ? negativew : scaleprojection);
        boardmodel m({}, {board{r.x, r.y, r.z, 2, 2, 5}});
        recordingblits blits;
        draw(*m, buffers::colourdepth);
        EXPECT_EQ(r.drawn ? 1u : 0u, blitcalls.size()) << r.what;
        const billboardscreen& s = m.screen(0);
        if (!r.drawn) {
            EXPECT_EQ((std::vector<int32_t>{oldfield, oldfield, oldfield, oldfield}),
                      (std::vector<int32_t>{s.screenx, s.screeny, s.screenwidth, s.screenheight}))
                << r.what;
            EXPECT_EQ(float(oldfield), s.depth) << r.what;
        } else {
            EXPECT_NE(oldfield, s.screenx) << r.what;
        }
    }
}

// Every loop member, colour buffer bound or not, every pair of codes and one
// beyond each range.
TEST_F(billboardsfixture, BlitChoice) {
    board b{0, 0, 0, 4, 4, 5};
    boardmodel m({}, {b});
    uint32_t* bound = context->colourbuffer;
    for (int mode = 0; mode < 18; ++mode) {
        const buffers loop = mode >= 16 ? buffers::depthonly : (mode & 8) != 0 ? buffers::colouronly : buffers::colourdepth;
        const int table = loop == buffers::colouronly ? 1 : 0;
        for (bool withcolour : {true, false}) {
            context->colourbuffer = withcolour ? bound : nullptr;
            for (int op = 0; op <= 5; ++op)
                for (int blend = 0; blend <= 3; ++blend) {
                    billboard& definition = (*m).billboarddata()[0];
                    definition.colourop = static_cast<uint8_t>(op);
                    definition.blend = static_cast<uint8_t>(blend);
                    recordingblits blits;
                    draw(*m, loop, identity, mode >= 16 ? (mode == 17 ? 4 : 0) : mode);
                    const std::string what = "mode " + std::to_string(mode) + " colour " +
                                             std::to_string(withcolour) + " op " + std::to_string(op) + " blend " +
                                             std::to_string(blend);
                    if (op > 4 || blend > 2) {
                        EXPECT_TRUE(blitcalls.empty()) << what;
                        continue;
                    }
                    ASSERT_EQ(1u, blitcalls.size()) << what;
                    const std::vector<int> expected = withcolour ? std::vector<int>{table, op, blend}
                                                                 : std::vector<int>{table, -1, -1};
                    EXPECT_EQ(expected, (std::vector<int>{blitcalls[0].table, blitcalls[0].op, blitcalls[0].blend}))
                        << what;
                }
        }
    }
    context->colourbuffer = bound;
    // The real tables: the depth-tested family and its null member, the plain
    // family and the member that does nothing.
    EXPECT_EQ(chooseblitspritescaleddepth(3, 2), memberbillboardblits<buffers::colourdepth>().bound[3][2]);
    EXPECT_EQ(&blitspritescalednull, memberbillboardblits<buffers::colourdepth>().unbound);
    EXPECT_EQ(chooseblitspritescaled(4, 1), memberbillboardblits<buffers::colouronly>().bound[4][1]);
    EXPECT_EQ(&blitspritenull, memberbillboardblits<buffers::colouronly>().unbound);
}

// No cache, or a slot without texels: nothing is blitted; the texture's kind
// still marks the model translucent.
TEST_F(billboardsfixture, NoCacheOrNoTexelsBlitsNothing) {
    textureslot* alpha = loadtexture(6, std::vector<uint32_t>(128 * 128, 0x80FFFFFF), 2, false);
    boardmodel m({}, {board{0, 0, 0, 4, 4, 6}});
    texturecache* cache = context->textures;
    context->textures = nullptr;
    {
        recordingblits blits;
        draw(*m, buffers::colourdepth);
        EXPECT_TRUE(blitcalls.empty());
        EXPECT_EQ(0, (*m).hastranslucency);
        EXPECT_EQ(32, m.screen(0).screenx);  // placed all the same
    }
    context->textures = cache;
    uint32_t* texels = alpha->texels;
    alpha->texels = nullptr;
    {
        recordingblits blits;
        draw(*m, buffers::colourdepth);
        EXPECT_TRUE(blitcalls.empty());
        EXPECT_EQ(1, (*m).hastranslucency);
    }
    alpha->texels = texels;
}

// The pixels equal the blit called directly with the record worked out by
// hand, on the same starting target.
TEST_F(billboardsfixture, PixelsAreTheBlitsWithTheSameRecord) {
    const std::vector<uint32_t> texels = randomwords(128 * 128, 7);
    textureslot* slot = loadtexture(7, texels, 0, false);
    const std::vector<uint32_t> background = randomwords(size * size, 8);
    struct row {
        uint8_t op, blend;
        buffers loop;
    } rows[] = {{1, 0, buffers::colourdepth}, {0, 1, buffers::colourdepth}, {2, 2, buffers::colouronly},
                {4, 1, buffers::colouronly}};
    for (const row& r : rows) {
        // (0.5, -3.5, 0) lands on (32.5, 28.5): rounds to (32, 28); half sizes
        // 9 and 6 scaled by 1.25 and 0.75 give 22 x 9 at (21, 24).
        board b{0.5f, -3.5f, 0, 9, 6, 7};
        b.op = r.op;
        b.blend = r.blend;
        b.colour = 0x9060A030;
        b.scalex = 1.25f;
        b.scaley = 0.75f;
        boardmodel m({}, {b});
        std::memcpy(colour.data(), background.data(), background.size() * 4);
        for (int i = 0; i < size * size; ++i) depths()[i] = i % 3 == 0 ? 0.25f : 1.0f;
        bind(true, r.loop == buffers::colourdepth);
        draw(*m, r.loop);
        const std::vector<uint32_t> drawn(colour.data(), colour.data() + size * size);

        std::memcpy(colour.data(), background.data(), background.size() * 4);
        const sprite image{0, 0, 0, 0, 128, 128, 256, slot->texels};
        const blitrecord record{21, 24, 0.5f, 0x9060A030, 22, 9};
        if (r.loop == buffers::colourdepth) chooseblitspritescaleddepth(r.op, r.blend)(image, record);
        else chooseblitspritescaled(r.op, r.blend)(image, record);
        const std::vector<uint32_t> direct(colour.data(), colour.data() + size * size);
        EXPECT_EQ(direct, drawn) << int(r.op) << " " << int(r.blend);
        EXPECT_NE(background, drawn);
    }
}

// Stored depth by column: 0.5 left of 30, 0.75 at 30 to 33, 0.9 from 34.
// A billboard at depth 0.75 covering columns 24 to 39 and rows 28 to 35 is
// drawn from column 30 on; the depth buffer stays as it was.
TEST_F(billboardsfixture, DepthTestedNeverWritten) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) depths()[y * size + x] = x < 30 ? 0.5f : x < 34 ? 0.75f : 0.9f;
    const std::vector<float> before(depths(), depths() + size * size);
    boardmodel m({}, {board{0, 0, 0.5f, 8, 4, 5}});
    draw(*m, buffers::colourdepth);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool inside = x >= 24 && x < 40 && y >= 28 && y < 36;
            EXPECT_EQ(inside && x >= 30 ? 0xFF112233u : 0u, pixel(x, y)) << x << "," << y;
        }
    EXPECT_EQ(0, std::memcmp(before.data(), depths(), before.size() * 4));
}

// Depth only: no depth written, the record placed, the texture looked up,
// and its per-texel alpha makes the next draw take two passes: face 0,
// textured with it, after the untextured face 1.
TEST_F(billboardsfixture, DepthOnlyLoopLooksUpAndSetsTranslucency) {
    loadtexture(6, std::vector<uint32_t>(128 * 128, 0x80FFFFFF), 2, false);
    modelspec s;
    for (int f = 0; f < 2; ++f) {
        const uint16_t v = static_cast<uint16_t>(s.positions.size());
        const float dx = float(f * 4);
        s.positions.insert(s.positions.end(), {float4(-10 + dx, -10, 0, 1), float4(-10 + dx, 10, 0, 1),
                                               float4(10 + dx, -10, 0, 1)});
        s.face(v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2), 0x00FF0000);
    }
    s.textureids = {6};
    for (int k = 0; k < 3; ++k) s.coords[k] = {0, 0};
    boardmodel m(s, {board{0, 0, 0.5f, 8, 4, 6}});
    auto faceorder = [&] {
        capturingsetups capture;
        bind(true, true);
        draw(*m, buffers::colourdepth, identity, 0, capturefamily);
        std::vector<int> textured;
        for (const capturedcall& c : capturedcalls) textured.push_back(c.setup >= 2 ? 1 : 0);
        return textured;
    };
    EXPECT_EQ((std::vector<int>{1, 0}), faceorder());
    (*m).hastranslucency = 0;

    bind(false, true);
    const std::vector<float> before(depths(), depths() + size * size);
    {
        capturingsetups faces;  // only the billboard could write depth now
        draw(*m, buffers::depthonly, identity, 0, capturefamily);
    }
    EXPECT_EQ(0, std::memcmp(before.data(), depths(), before.size() * 4));
    EXPECT_EQ((std::vector<int32_t>{32, 32, 8, 4}),
              (std::vector<int32_t>{m.screen(0).screenx, m.screen(0).screeny, m.screen(0).screenwidth,
                                    m.screen(0).screenheight}));
    EXPECT_EQ(1, (*m).hastranslucency);
    EXPECT_EQ((std::vector<int>{0, 1}), faceorder());  // the textured face in the second pass
}

// A face at depth 0.5 under two billboards at depth 0.25: the billboards
// come after it (they write no depth, so the face would cover them), the
// second over the first where they overlap. Texture -1 draws nothing.
TEST_F(billboardsfixture, AfterTheFacesInDefinitionOrder) {
    loadtexture(9, std::vector<uint32_t>(128 * 128, 0xFFAA0000), 0, false);
    loadtexture(10, std::vector<uint32_t>(128 * 128, 0xFF00BB00), 0, false);
    modelspec s;
    s.positions = {float4(-20, -20, 0, 1), float4(-20, 20, 0, 1), float4(20, -20, 0, 1)};
    s.face(0, 1, 2, 0x00FF0000);
    boardmodel m(s, {board{-12, -10, -0.5f, 4, 4, 9}, board{-8, -10, -0.5f, 4, 4, 10},
                     board{-10, -10, -0.5f, 4, 4, -1}});
    draw(*m, buffers::colourdepth);
    for (int y = 18; y < 26; ++y)
        for (int x = 16; x < 28; ++x) EXPECT_EQ(x < 20 ? 0xFFAA0000u : 0xFF00BB00u, pixel(x, y)) << x << "," << y;
    // The face itself is drawn around them.
    EXPECT_NE(0u, pixel(14, 14));
    EXPECT_NE(0xFFAA0000u, pixel(14, 14));
    EXPECT_EQ(0.5f, depths()[20 * size + 20]);
}
