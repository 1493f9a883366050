// A model's shadow: the footprint's box from the bounds and the sun's slope,
// reuse of a passed map, and the faces filled into it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawfixture.h"
#include "rastel/canvas/shadow.h"
#include "rastel/model/functionmask.h"
#include "rastel/model/modelshadow.h"
#include "support/nativethrow.h"

using namespace rastel;
using namespace modeltest;

namespace {

class modelshadow : public drawfixture {
protected:
    void SetUp() override {
        drawfixture::SetUp();
        sun(0, 0, 0);
    }
    void sun(int32_t slopex, int32_t slopez, int32_t shift) {
        context->shadowslopex = slopex;
        context->shadowslopez = slopez;
        context->shadowshift = shift;
    }
    // A face in the y = 0 plane seen from above as counter-clockwise in (x, z)
    // with z as rows: (0, 0), (0, 8), (8, 0) in (x, z).
    static modelspec groundface(float x0 = 0, float z0 = 0, float y = 0) {
        modelspec s;
        s.positions = {float4(x0, y, z0, 1), float4(x0, y, z0 + 8, 1), float4(x0 + 8, y, z0, 1)};
        s.face(0, 2, 1, 0);
        return s;
    }
    static void castable(ownedmodel& m) { m.m->functionmask = FM_GETSHADOW; }
    static std::string bytes(const shadow& s) {
        std::string out;
        for (int32_t r = 0; r <= s.height; ++r) {
            for (int32_t c = 0; c < s.width; ++c) out += s.bytes.as<uint8_t>()[r * s.width + c] ? '#' : '.';
            out += '\n';
        }
        return out;
    }
};

}  // namespace

TEST_F(modelshadow, MaskAndEmptyModel) {
    ownedmodel m(groundface());
    std::string message;
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { getshadow(*m.m, nullptr); }, &message));
    EXPECT_EQ("Can't getshadow if functionmask does not contain FM_GETSHADOW", message);
    modelspec none;
    ownedmodel empty(none);
    castable(empty);
    shadow passed(&m.arena, 4, 4);
    passed.bytes.as<uint8_t>()[3] = 9;
    EXPECT_EQ(nullptr, getshadow(*empty.m, &passed));
    EXPECT_EQ(9, passed.bytes.as<uint8_t>()[3]);
}

TEST_F(modelshadow, FootprintBoxFromTheSlopes) {
    // Bounds x -9 .. 17, y -16 .. 32, z 3 .. 40.
    modelspec s;
    s.positions = {float4(-9, -16, 3, 1), float4(17, 32, 40, 1), float4(0, 0, 10, 1)};
    s.face(0, 1, 2, 0);
    struct row {
        int32_t slopex, slopez, shift;
        int32_t left, top, right, bottom;
    } rows[] = {
        // Overhead: the box shifted right by 3 (-9 >> 3 = -2, floored).
        {0, 0, 3, -2, 0, 2, 5},
        // Positive x slope 128 (half a unit per unit of height): left uses
        // maxy, right uses miny: (-9 - 16) >> 0, (17 + 8) >> 0.
        {128, 0, 0, -25, 3, 25, 40},
        // Negative z slope -256: top uses miny, bottom maxy: 3 - 16, 40 + 32.
        {0, -256, 0, -9, -13, 17, 72},
    };
    for (const row& r : rows) {
        ownedmodel m(s);
        castable(m);
        sun(r.slopex, r.slopez, r.shift);
        std::unique_ptr<shadow> made(getshadow(*m.m, nullptr));
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(r.left, made->originx);
        EXPECT_EQ(r.top, made->originz);
        EXPECT_EQ(r.right, made->endx);
        EXPECT_EQ(r.bottom, made->endz);
        EXPECT_EQ(r.right - r.left, made->width);
        EXPECT_EQ(r.bottom - r.top, made->height);
        EXPECT_EQ(static_cast<uint32_t>((made->width + 1) * (made->height + 1)), made->bytes.count<1>());
        EXPECT_EQ(1, m.m->boundsvalid);
    }
    // -1 >> 3 is -1, not 0.
    modelspec one = groundface(-1, -1);
    ownedmodel m(one);
    castable(m);
    sun(0, 0, 3);
    std::unique_ptr<shadow> made(getshadow(*m.m, nullptr));
    EXPECT_EQ(-1, made->originx);
    EXPECT_EQ(-1, made->originz);
}

TEST_F(modelshadow, APassedMapIsReusedWhenItHoldsTheFootprint) {
    ownedmodel m(groundface());
    castable(m);
    // Footprint 0 .. 8 each way: (8 + 1) x (8 + 1) bytes.
    shadow exact(&m.arena, 9, 9);
    exact.bytes.as<uint8_t>()[80] = 5;
    EXPECT_EQ(&exact, getshadow(*m.m, &exact));
    EXPECT_EQ(8, exact.width);
    EXPECT_EQ(0, exact.bytes.as<uint8_t>()[80]);  // cleared
    shadow short1(&m.arena, 80, 1);
    short1.width = 77;
    std::unique_ptr<shadow> made(getshadow(*m.m, &short1));
    EXPECT_NE(&short1, made.get());
    EXPECT_EQ(77, short1.width);  // left as it was
}

TEST_F(modelshadow, WhichFacesCastAndWhere) {
    // Four faces side by side along x: plain, translucent, invisible, hidden;
    // then one turned the other way and one projecting to a line.
    modelspec s;
    auto add = [&](float x0, bool flip, bool line) {
        uint16_t base = static_cast<uint16_t>(s.positions.size());
        s.positions.push_back(float4(x0, 0, 0, 1));
        s.positions.push_back(float4(x0, 0, 8, 1));
        s.positions.push_back(line ? float4(x0, 0, 4, 1) : float4(x0 + 8, 0, 0, 1));
        if (flip) s.face(base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), 0);
        else s.face(base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1), 0);
    };
    add(0, false, false);
    add(8, false, false);
    add(16, false, false);
    add(24, false, false);
    add(32, true, false);
    add(40, false, true);
    s.alphas = {0, 128, 255, 0, 0, 0};
    s.types = {0, 1, 0, 2, 0, 0};
    ownedmodel m(s);
    castable(m);
    std::unique_ptr<shadow> made(getshadow(*m.m, nullptr));
    ASSERT_EQ(40, made->width);
    ASSERT_EQ(8, made->height);
    // A cast triangle (rows 0, 0, 8; columns x0, x0 + 8, x0) covers rows 0 to
    // 7; row r from column x0 up to, not including, its right edge, which
    // starts at x0 + 8 and moves by -8 x rcp(8) (the fill's estimate) a row.
    const float step = -8.0f * _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(8.0f)));
    std::string expected;
    float right = 8.0f;
    for (int r = 0; r <= 8; ++r) {
        std::string row(40, '.');
        for (int piece : {0, 8})
            for (int c = 0; r < 8 && c < static_cast<int>(right); ++c) row[piece + c] = '#';
        expected += row + '\n';
        right += step;
    }
    EXPECT_EQ(expected, bytes(*made));
}

TEST_F(modelshadow, FootprintsNoMapCanHoldAreRefused) {
    // A sun near the horizon: slope 2^20 per unit of height.
    modelspec s;
    s.positions = {float4(0, -1000, 0, 1), float4(0, 1000, 8, 1), float4(8, 0, 0, 1)};
    s.face(0, 2, 1, 0);
    ownedmodel m(s);
    castable(m);
    sun(1 << 20, 1 << 20, 0);
    shadow passed(&m.arena, 4, 4);
    passed.width = 3;
    EXPECT_TRUE(throwsnative<OutOfMemory>([&] { getshadow(*m.m, &passed); }));
    EXPECT_EQ(3, passed.width);
}
