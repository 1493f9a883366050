// Rectangle fills and the depth clear against a per-pixel reference.
#include <bit>

#include "support/targetfixture.h"
#include "rastel/canvas/fill.h"
#include "support/nativethrow.h"

using namespace rastel;

namespace {

// The reference: one pixel at a time, channel by channel.
uint32_t referencepixel(uint32_t d, uint32_t c, int mode) {
    // Mode 0 and an opaque blend return the colour itself. The blend formula would not give it
    // exactly: with a = 255 and a channel of 0xAA it gives 0 + 170 * 255 / 256 = 169.
    const uint32_t a = c >> 24;
    if (mode == 0 || (mode == 1 && a == 255)) return c;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t dc = (d >> shift) & 255, cc = (c >> shift) & 255;
        // Each blend term is truncated on its own. For half red (a = 128) over opaque blue, red
        // gives 0 + 255 * 128 / 256 = 127 and blue gives 255 * 128 / 256 + 0 = 127, which makes
        // 0x7F and 0x7F. Add clamps each channel at 255.
        const uint32_t v = mode == 1 ? dc * (256 - a) / 256 + cc * a / 256 : std::min<uint32_t>(dc + cc, 255);
        out |= v << shift;
    }
    // A blend stores the colour's own alpha. Add sums the two alphas modulo 256, so 0x80 + 0x80
    // gives 0.
    const uint32_t alpha = mode == 1 ? a : (((d >> 24) + a) & 255);
    return out | alpha << 24;
}

// The fields are signed 32-bit so the cases can hold negative sizes and the INT32 extremes
// unchanged.
struct rect {
    int32_t x, y, w, h;
};

// Inside, over each edge, outside, empty, negative, huge (x + w wraps in 32 bits).
const rect clipcases[] = {
    {5, 3, 20, 10},   {-7, 4, 15, 6},   {30, 2, 50, 5},    {3, -9, 8, 14},   {2, 18, 9, 40},
    {-5, -5, 100, 100}, {200, 5, 4, 4}, {5, 200, 4, 4},    {-40, 2, 10, 4},  {4, -40, 4, 10},
    {6, 6, 0, 5},     {6, 6, 5, 0},     {6, 6, -3, 5},     {6, 6, 5, -3},    {10, 10, INT32_MAX, INT32_MAX},
    {INT32_MIN, INT32_MIN, -1, -1},     {INT32_MAX, 3, INT32_MAX, 2},        {0, 0, 37, 23},
};

}  // namespace

class FillTest : public targetfixture {};

TEST_F(FillTest, EveryModeMatchesTheReferenceInsideTheClipAndNothingOutside) {
    const int32_t width = 37, height = 23;  // odd width: rows start at every alignment
    guardedblock block(int64_t(width) * height);
    sprite target = over(block.data(), width, height);
    // The last clip has left equal to right, so no pixel is inside it and every fill must leave
    // the target untouched.
    const struct { int32_t left, top, right, bottom; } clips[] = {{0, 0, width, height}, {3, 2, 30, 20}, {9, 9, 9, 20}};
    for (const auto& clipbox : clips) {
        for (int mode = 0; mode < 3; ++mode) {
            for (uint32_t colour : {0x80FF0000u, 0xFF123456u, 0x00ABCDEFu, 0x7F808080u}) {
                for (const rect& r : clipcases) {
                    // Each case starts from freshly seeded random words. The copy `before` stays
                    // intact to compute the expected pixels.
                    const auto before = randomwords(size_t(width) * height, uint32_t(r.x * 31 + r.w + mode));
                    std::memcpy(block.data(), before.data(), before.size() * 4);
                    // The target and clip are set again before every fill, so each case starts
                    // from the same binding and clip.
                    context->bindsprite(&target, nullptr);
                    context->setclip(clipbox.left, clipbox.top, clipbox.right, clipbox.bottom);
                    fillrect(*context, r.x, r.y, r.w, r.h, colour, mode);
                    for (int32_t py = 0; py < height; ++py)
                        for (int32_t px = 0; px < width; ++px) {
                            const int64_t i = int64_t(py) * width + px;
                            // The edges are compared in 64 bits so that x + w cannot wrap. For
                            // {10, 10, INT32_MAX, INT32_MAX} the right edge is 2147483657, so the
                            // rectangle reaches the target's right and bottom edges.
                            const bool inrect = px >= int64_t(r.x) && px < int64_t(r.x) + r.w && py >= int64_t(r.y) &&
                                                py < int64_t(r.y) + r.h;
                            const bool inclip = px >= clipbox.left && px < clipbox.right && py >= clipbox.top &&
                                                py < clipbox.bottom;
                            // A pixel changes only where the rectangle and the clip overlap, and
                            // there it must equal the reference. Every other pixel must keep its
                            // random value.
                            const uint32_t expected = inrect && inclip ? referencepixel(before[i], colour, mode) : before[i];
                            ASSERT_EQ(expected, block.data()[i]) << "pixel " << px << "," << py << " mode " << mode
                                                                 << " rect " << r.x << "," << r.y << "," << r.w << ","
                                                                 << r.h << " colour " << std::hex << colour;
                        }
                    // After every case the guards around the block must still hold their pattern,
                    // and the context must still be valid.
                    ASSERT_TRUE(block.guardsintact());
                    ASSERT_TRUE(context->isvalid());
                }
            }
        }
    }
}

TEST_F(FillTest, WorkedBlendAndAddExamples) {
    guardedblock block(4);
    sprite target = over(block.data(), 4, 1);
    context->bindsprite(&target, nullptr);
    // The fills are 1 x 1 at the origin, so only p[0] of the four-pixel target is ever written.
    uint32_t* p = block.data();
    struct {
        uint32_t destination, colour;
        int mode;
        uint32_t expected;
    } cases[] = {
        {0x11223344u, 0xFFAABBCCu, 1, 0xFFAABBCCu},  // alpha 255: stored exactly
        {0x11223344u, 0x00AABBCCu, 1, 0x00223344u},  // alpha 0: colour kept, alpha 0
        {0xFF0000FFu, 0x80FF0000u, 1, 0x807F007Fu},  // half red over opaque blue
        {0xFF808080u, 0x00808080u, 2, 0xFFFFFFFFu},  // add saturates
        {0x80000000u, 0x80000000u, 2, 0x00000000u},  // alpha wraps
    };
    // p[0] is reset before each fill, so no case depends on the one before it.
    for (auto& c : cases) {
        p[0] = c.destination;
        fillrect(*context, 0, 0, 1, 1, c.colour, c.mode);
        EXPECT_EQ(c.expected, p[0]) << std::hex << c.destination << " " << c.colour;
    }
}

TEST_F(FillTest, BadModeRaisesOnlyWithAColourBuffer) {
    // Mode 3 is out of range, but with nothing bound the call returns without raising.
    EXPECT_NO_THROW(fillrect(*context, 0, 0, 5, 5, 0, 3));  // nothing bound
    guardedblock block(16);
    sprite target = over(block.data(), 4, 4);
    context->bindsprite(&target, nullptr);
    // The rectangle lies wholly outside the 4 x 4 target, yet the bad mode still raises. Clipping
    // therefore does not skip the mode check.
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] { fillrect(*context, 100, 100, 5, 5, 0, 3); }));
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] { fillrect(*context, 0, 0, 5, 5, 0, -1); }));
    EXPECT_TRUE(block.guardsintact());
}

TEST_F(FillTest, DepthClearFillsTheClippedCornerWithTheEmptyDepth) {
    const int32_t width = 13, height = 9;
    depthtarget* depth = createdepthtarget(width, height);
    const uint32_t marker = 0x12345678u;
    for (int32_t clipright : {width, 6}) {
        for (auto [w, h] : {std::pair{width, height}, std::pair{5, 4}, std::pair{100, 2}, std::pair{-1, 4}}) {
            // memcpy writes the marker's bit pattern into each 4-byte element, and that pattern is
            // what the check compares by bit_cast.
            for (int i = 0; i < width * height; ++i) std::memcpy(depth->data + i, &marker, 4);
            context->bindsprite(nullptr, depth);
            context->setclip(0, 0, clipright, height);
            cleardepth(*context, w, h);
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) {
                    // The clear starts at the origin. It covers columns below the smaller of w and
                    // the clip's right edge, and rows below h. With w = -1 nothing is cleared;
                    // with w = 100 and a right edge of 6, columns 0 to 5 are cleared.
                    const bool cleared = x < std::min(w, clipright) && y < h;
                    ASSERT_EQ(cleared ? 0x7F7FC99Eu : marker, std::bit_cast<uint32_t>(depth->data[y * width + x]))
                        << x << "," << y;
                }
        }
    }
    // The depth target is unbound before it is destroyed.
    context->bindsprite(nullptr, nullptr);
    destroydepthtarget(depth);
}
