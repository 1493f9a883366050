// What the face loops hand to the triangle setups, seen through recorders in
// place of the setups: passes and their order, the cull box and facing, the
// height-blend drop, texel modes, addressing and scroll offsets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "capture.h"
#include "drawfixture.h"
#include "support/arenamover.h"
#include "support/callingjava.h"

using namespace rastel;
using namespace modeltest;

namespace {

const float identity[16] __attribute__((aligned(16))) = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class faceloops : public drawfixture {
protected:
    void SetUp() override {
        drawfixture::SetUp();
        // Identity view and projection: model (x, y, z) lands on pixel
        // (32 + 32x, 32 + 32y) at depth 0.5 + 0.5z.
        setviewport({0, 0, 64, 64, 0.0f, 1.0f});
    }
    // A front-facing triangle of three fresh vertices, one pixel further
    // right per face number; the number is the blue byte of its colour too.
    static void frontface(modelspec& s, float z = 0.0f) {
        uint16_t base = static_cast<uint16_t>(s.positions.size());
        const float dx = static_cast<float>(s.a.size()) / 32.0f;
        s.positions.push_back(float4(-0.5f + dx, -0.5f, z, 1));
        s.positions.push_back(float4(-0.5f + dx, 0.5f, z, 1));
        s.positions.push_back(float4(0.5f + dx, -0.5f, z, 1));
        s.face(base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
               static_cast<uint32_t>(s.a.size()));
    }
    // Through the member's recorders.
    void draw(ownedmodel& m, bool pointlights, bool fog, bool heightblend, buffers b) {
        const faceloopmode mode{pointlights, fog, heightblend, b};
        choosefaceloop(mode)(*m.m, *state, identity, capturefamily.of(mode));
    }
    std::vector<uint32_t> texels = std::vector<uint32_t>(128 * 128, 0xFF808080);
};

// A context whose texture requests reach `java`.
class faceloopscallingjava : public faceloops {
protected:
    faceloopscallingjava() { javaside = &java; }
    callingjava java;
};

}  // namespace

TEST_F(faceloops, OpaqueFacesGoFirstAndEachFaceReachesItsSetup) {
    loadtexture(10, texels, 0, true);   // opaque, wraps
    loadtexture(11, texels, 1, false);  // colour key, clamps
    loadtexture(12, texels, 2, true);   // per-texel alpha
    // Faces 4t + i: texture option t (10, 11, 12, 13 = never supplied),
    // alpha option i (0, 1, 254, 255); then 16 + i untextured.
    const uint8_t alphas[4] = {0, 1, 254, 255};
    modelspec s;
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 4; ++i) {
            frontface(s);
            s.textureids.push_back(static_cast<int16_t>(10 + t));
            for (int k = 0; k < 3; ++k) s.coords[k].insert(s.coords[k].end(), {1.0f, 2.0f});
            s.alphas.push_back(alphas[i]);
        }
    for (int i = 0; i < 4; ++i) {
        frontface(s);
        s.alphas.push_back(alphas[i]);
    }
    s.translucency = true;
    ownedmodel m(s);
    for (buffers b : {buffers::colourdepth, buffers::colouronly}) {
        capturingsetups capture;
        draw(m, false, false, false, b);
        EXPECT_EQ((std::vector<int>{0, 4, 12, 16, 1, 2, 5, 6, 8, 9, 10, 13, 14, 17, 18}), capture.faces());
        // gouraud 0/1, textured 2 + 2 kind + clamp.
        const int expected[19] = {2, 8, 8, -1, 5, 11, 11, -1, 6, 6, 6, -1, 0, 1, 1, -1, 0, 1, 1};
        for (const capturedcall& c : capturedcalls) {
            EXPECT_EQ(expected[c.face()], c.setup) << "face " << c.face();
            uint8_t alpha = alphas[c.face() % 4];
            if (alpha != 0) {
                EXPECT_EQ((255u - alpha) * 0x00010001u, c.t.constalpha) << "face " << c.face();
            }
            if (c.setup >= 2) {
                EXPECT_NE(nullptr, c.t.texels);
                EXPECT_EQ(1.0f, c.t.texcoords[2].lane[2]);
                EXPECT_EQ(2.0f, c.t.texcoords[2].lane[3]);
            }
        }
    }
    // Depth only: the same passes, every face through the depth triangle.
    capturingsetups capture;
    draw(m, false, false, false, buffers::depthonly);
    EXPECT_EQ((std::vector<int>{0, 4, 12, 16, 1, 2, 5, 6, 8, 9, 10, 13, 14, 17, 18}), capture.faces());
    for (const capturedcall& c : capturedcalls) EXPECT_EQ(12, c.setup);
}

TEST_F(faceloops, WithoutTranslucencyOnePassInFaceOrderSkipsHiddenFaces) {
    modelspec s;
    for (int f = 0; f < 5; ++f) frontface(s);
    s.types = {0, 2, 1, 2, 0};
    ownedmodel m(s);
    for (int mode = 0; mode < 18; ++mode) {
        capturingsetups capture;
        buffers b = mode >= 16 ? buffers::depthonly : (mode & 8) != 0 ? buffers::colouronly : buffers::colourdepth;
        draw(m, (mode & 1) != 0, (mode & 2) != 0, mode >= 16 ? mode == 17 : (mode & 4) != 0, b);
        EXPECT_EQ((std::vector<int>{0, 2, 4}), capture.faces()) << mode;
        if (b == buffers::depthonly) continue;
        for (const capturedcall& c : capturedcalls) EXPECT_EQ(c.face() << 8, c.t.colours[0].word[0]) << mode;
    }
}

TEST_F(faceloops, CullBoxAndFacing) {
    struct row {
        const char* what;
        float v[3][3];
        bool viewportat32;
        bool drawn;
    } rows[] = {
        {"front facing", {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, false, true},
        {"back facing", {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}}, false, false},
        {"zero area", {{-0.5f, -0.5f, 0}, {0.0f, 0.0f, 0}, {0.5f, 0.5f, 0}}, false, false},
        {"left of column 0", {{-1.9f, -0.5f, 0}, {-1.9f, 0.5f, 0}, {-1.1f, -0.5f, 0}}, false, false},
        {"partly left of column 0", {{-1.9f, -0.5f, 0}, {-1.9f, 0.5f, 0}, {-0.5f, -0.5f, 0}}, false, true},
        {"above row 0", {{-0.5f, -1.9f, 0}, {-0.5f, -1.1f, 0}, {0.5f, -1.9f, 0}}, false, false},
        {"right of the viewport", {{1.1f, -0.5f, 0}, {1.1f, 0.5f, 0}, {1.9f, -0.5f, 0}}, false, false},
        {"below the viewport", {{-0.5f, 1.1f, 0}, {-0.5f, 1.9f, 0}, {0.5f, 1.1f, 0}}, false, false},
        {"one corner at the near depth", {{-0.5f, -0.5f, -1.0f}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, false, false},
        {"one corner just behind it", {{-0.5f, -0.5f, -0.999f}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, false, true},
        // The viewport starts at column 32; the face lies left of it but
        // right of column 0, so the setup gets it (and clips it away).
        {"left of the viewport", {{-0.9f, -0.5f, 0}, {-0.9f, 0.5f, 0}, {-0.1f, -0.5f, 0}}, true, true},
    };
    for (const row& r : rows) {
        setviewport(r.viewportat32 ? viewportrecord{32, 0, 32, 64, 0.0f, 1.0f} : viewportrecord{0, 0, 64, 64, 0.0f, 1.0f});
        // Keep the projection the same for both viewports.
        viewportscale = float4(32, 32, 0.5f, 1);
        viewportoffset = float4(32, 32, 0.5f, 0);
        modelspec s;
        for (auto& p : r.v) s.positions.push_back(float4(p[0], p[1], p[2], 1));
        s.face(0, 1, 2, 0);
        ownedmodel m(s);
        for (buffers b : {buffers::colourdepth, buffers::depthonly}) {
            capturingsetups capture;
            draw(m, false, false, false, b);
            EXPECT_EQ(r.drawn ? 1u : 0u, capturedcalls.size()) << r.what;
        }
    }
}

TEST_F(faceloops, FullHeightBlendDropsTheColourFaceOnly) {
    // Height blend of the negated world y: E = clamp((-y - 0) x 1, 0, 1).
    context->heightblendoffset = 0.0f;
    context->heightblendscale = 1.0f;
    heightblendcolourvector = float4(256, 512, 768, 1024);
    modelspec s;
    frontface(s);                    // y -0.5, 0.5: E 0.5, 0, 0.5
    s.positions.push_back(float4(-0.5f + 1 / 32.0f, -1.0f, 0, 1));  // E = 1
    s.positions.push_back(float4(-0.5f + 1 / 32.0f, 0.5f, 0, 1));
    s.positions.push_back(float4(0.5f + 1 / 32.0f, -0.5f, 0, 1));
    s.face(3, 4, 5, 1);
    ownedmodel m(s);
    {
        capturingsetups capture;
        draw(m, false, false, true, buffers::colourdepth);
        ASSERT_EQ((std::vector<int>{0}), capture.faces());
        const f32x4& e = capturedcalls[0].t.blendfactors;
        EXPECT_EQ(0.5f, e.lane[0]);
        EXPECT_EQ(0.0f, e.lane[1]);
        EXPECT_EQ(0.5f, e.lane[2]);
        EXPECT_EQ(1.0f, e.lane[3]);  // the formula applied to 1.0
        EXPECT_EQ(256.0f, capturedcalls[0].t.blendcolour.lane[0]);
        EXPECT_EQ(1024.0f, capturedcalls[0].t.blendcolour.lane[3]);
    }
    capturingsetups capture;
    draw(m, false, false, true, buffers::depthonly);
    EXPECT_EQ((std::vector<int>{0, 1}), capture.faces());
}

TEST_F(faceloops, ScrollOffsetsAndAddressingFollowTheSlot) {
    textureslot* clamped = loadtexture(20, texels, 0, false);
    textureslot* wrapped = loadtexture(21, texels, 0, true);
    for (int lane = 0; lane < 4; ++lane) {
        wrapped->uscroll[lane] = 3.5f;
        wrapped->vscroll[lane] = -7.0f;
    }
    modelspec s;
    frontface(s);
    frontface(s);
    s.textureids = {20, 21};
    for (int k = 0; k < 3; ++k) s.coords[k] = {10.0f * k, 1.0f, 10.0f * k + 1, 2.0f};
    ownedmodel m(s);
    capturingsetups capture;
    draw(m, false, true, false, buffers::colouronly);
    ASSERT_EQ(2u, capturedcalls.size());
    EXPECT_EQ(addressing::clamp, capturedcalls[0].address());
    EXPECT_EQ(addressing::wrap, capturedcalls[1].address());
    EXPECT_EQ(clamped->texels, capturedcalls[0].t.texels);
    for (int k = 0; k < 3; ++k) {
        const f32x4& uv = capturedcalls[1].t.texcoords[k];
        EXPECT_EQ(10.0f * k + 1 + 3.5f, uv.lane[0]);
        EXPECT_EQ(2.0f - 7.0f, uv.lane[1]);
        EXPECT_EQ(uv.lane[0], uv.lane[2]);
        EXPECT_EQ(uv.lane[1], uv.lane[3]);
        EXPECT_EQ(10.0f * k, capturedcalls[0].t.texcoords[k].lane[0]);
    }
}

// Java may move the model's blocks while the loop waits on a texture request:
// every face after it reaches its setup as in a draw in which nothing moved.
TEST_F(faceloopscallingjava, BlocksMovedInATextureRequestAreReadWhereTheyNowAre) {
    context->sundirection[0] = 0.6f;
    context->sundirection[1] = -0.8f;
    for (uint8_t& c : context->suncolour) c = 255;
    // Faces 0-3 textured, each by a texture only Java supplies; smooth and
    // flat faces, some translucent, so every array is read after a request.
    modelspec s;
    for (int f = 0; f < 6; ++f) {
        frontface(s);
        s.types.push_back(static_cast<uint8_t>(f % 2));
        s.alphas.push_back(f % 3 == 2 ? 100 : 0);
        s.facenormals.push_back(float4(0.1f * f, 0.5f, 0.8f, 0));
    }
    for (size_t v = 0; v < s.positions.size(); ++v) s.normals.push_back(float4(0.05f * v, 0.7f, 0.7f, 0));
    s.textureids = {30, 31, 32, 33};
    for (int k = 0; k < 3; ++k)
        for (int f = 0; f < 4; ++f) s.coords[k].insert(s.coords[k].end(), {f + 0.25f * k, 10 + f + 0.5f * k});
    s.translucency = true;
    ownedmodel m(s);
    java.texturerequest = [&](int16_t id) {
        int32_t values[texturedescriptionvalues] = {};
        values[1] = id % 2;  // opaque or colour key
        context->textures->settexture(id, texels.data(), values);
        const void* before = m.m->facea.data;
        moveeveryblock(m.arena);
        EXPECT_NE(before, m.m->facea.data);
        return true;
    };

    capturingsetups capture;
    draw(m, false, false, false, buffers::colourdepth);
    const std::vector<capturedcall> moved = capturedcalls;
    EXPECT_EQ(4, java.requests);
    capturedcalls.clear();
    const uint64_t changes = addresschanges;
    draw(m, false, false, false, buffers::colourdepth);  // every texture held now
    EXPECT_EQ(changes, addresschanges);
    EXPECT_EQ(4, java.requests);

    ASSERT_EQ((std::vector<int>{0, 1, 3, 4, 2, 5}), capture.faces());
    ASSERT_EQ(capturedcalls.size(), moved.size());
    for (size_t i = 0; i < moved.size(); ++i) {
        const capturedcall &a = moved[i], &b = capturedcalls[i];
        SCOPED_TRACE("face " + std::to_string(b.face()));
        EXPECT_EQ(b.setup, a.setup);
        EXPECT_EQ(0, std::memcmp(b.t.vertices, a.t.vertices, sizeof a.t.vertices));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(0, std::memcmp(b.t.colours[k].word, a.t.colours[k].word, 8));
        if (s.alphas[b.face()] != 0) {
            EXPECT_EQ(b.t.constalpha, a.t.constalpha);
        }
        if (b.setup >= 2) {
            EXPECT_EQ(0, std::memcmp(b.t.texcoords, a.t.texcoords, sizeof a.t.texcoords));
            EXPECT_EQ(b.t.texels, a.t.texels);
        }
    }
}
