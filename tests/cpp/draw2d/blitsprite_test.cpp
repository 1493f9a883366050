// Unscaled, tiled and masked sprite blits against a per-pixel reference
// written from the clipping rules and the two tables of pixel arithmetic.
#include <memory>
#include <optional>

#include "rastel/canvas/sprite.h"
#include "rastel/draw2d/blitsprite.h"
#include "rastel/draw2d/spanmask.h"
#include "support/maskbuilder.h"
#include "support/spritereference.h"
#include "support/targetfixture.h"

using namespace rastel;
using maskbuilder::makemask;

namespace {

// Left and top inclusive, right and bottom exclusive.
struct clipbox {
    int32_t left, top, right, bottom;
};

// The unscaled walk, pixel by pixel: the first 4 x (n >> 2) pixels of a
// clipped row count as grouped.
void referenceblit(std::vector<uint32_t>& target, int32_t width, clipbox clip, const sprite& image, int64_t x,
                   int64_t y, int op, int mode, uint32_t colour) {
    // Position plus offset in 64 bits, so INT32_MAX + 10 stays far right of the target instead of
    // wrapping.
    const int64_t dx = x + image.offsetx, dy = y + image.offsety;
    // Stored column and row of the first visible pixel: how far the clip's edge lies past the
    // sprite's start, or 0.
    const int64_t srcx = std::max<int64_t>(0, clip.left - dx), srcy = std::max<int64_t>(0, clip.top - dy);
    const int64_t x0 = std::max<int64_t>(dx, clip.left), y0 = std::max<int64_t>(dy, clip.top);
    // Counts are limited by the stored pixels left after srcx and srcy and by the clip; a sprite
    // that misses the clip gives zero or less and the loops do not run.
    const int64_t n = std::min<int64_t>(image.width - srcx, clip.right - x0);
    const int64_t m = std::min<int64_t>(image.height - srcy, clip.bottom - y0);
    for (int64_t r = 0; r < m; ++r)
        for (int64_t i = 0; i < n; ++i) {
            uint32_t& d = target[size_t((y0 + r) * width + x0 + i)];
            // Grouping counts from the first drawn pixel of each clipped row: with n = 5, pixels 0
            // to 3 use the grouped arithmetic and pixel 4 the single one; with n = 3 none are
            // grouped.
            d = spriteref::pixel(op, mode, image.pixels[(srcy + r) * image.stride + srcx + i], d, colour,
                                 i < 4 * (n >> 2));
        }
}

}  // namespace

// A 37 x 23 target inside guard bands.
class BlitTest : public targetfixture {
protected:
    static constexpr int32_t width = 37, height = 23;
    guardedblock block{int64_t(width) * height};
    sprite target = over(block.data(), width, height);

    void SetUp() override {
        targetfixture::SetUp();
        // The unscaled family is bound with no depth buffer.
        context->bindsprite(&target, nullptr);
    }
    // Only the words between the guard bands.
    std::vector<uint32_t> pixels() const { return std::vector<uint32_t>(block.block + guardwords, block.block + guardwords + width * height); }
    void fill(const std::vector<uint32_t>& words) { std::memcpy(block.data(), words.data(), words.size() * 4); }
    void setclip(clipbox c) { context->setclip(c.left, c.top, c.right, c.bottom); }
};

TEST_F(BlitTest, EveryMemberMatchesTheReference) {
    std::mt19937 random(1234);
    auto between = [&](int lo, int hi) { return int(random() % uint32_t(hi - lo + 1)) + lo; };
    // The whole target, an inner box, and a box one pixel wide and two high.
    const clipbox clips[] = {{0, 0, width, height}, {5, 3, 30, 19}, {11, 7, 12, 9}};
    for (int op = 0; op < 5; ++op)
        for (int mode = 0; mode < 3; ++mode) {
            spritedraw draw = chooseblitsprite(op, mode);
            ASSERT_NE(nullptr, draw);
            for (int round = 0; round < 120; ++round) {
                // Sprite pixels in a block of exactly their size (the sanitizer catches over-reads).
                const int32_t w = between(1, 13), h = between(1, 5), stride = w + between(0, 2);
                // Exactly stride * (h - 1) + w words, ending at the last stored pixel.
                std::vector<uint32_t> stored = randomwords(size_t(stride) * (h - 1) + w, random());
                sprite image{between(0, 3), between(0, 3), between(0, 3), between(0, 3), w, h, stride, stored.data()};
                const clipbox clip = clips[round % 3];
                // Positions up to 16 columns and 8 rows before the clip and 2 past it put sprites
                // partly and wholly outside.
                const int32_t x = between(clip.left - 16, clip.right + 2), y = between(clip.top - 8, clip.bottom + 2);
                // The colour's alpha cycles through 0, 0x80, 0xFF and a random byte over the
                // rounds; its low 24 bits are random.
                const uint32_t alphas[] = {0u, 0x80u, 0xFFu, uint32_t(random() & 0xFF)};
                const uint32_t colour = (uint32_t(random()) & 0xFFFFFFu) | alphas[round % 4] << 24;
                std::vector<uint32_t> expected = randomwords(size_t(width) * height, random());
                fill(expected);
                setclip(clip);
                // Unscaled records carry a size of 0, 0.
                draw(image, blitrecord{x, y, 0.0f, colour, 0, 0});
                referenceblit(expected, width, clip, image, x, y, op, mode, colour);
                ASSERT_EQ(expected, pixels()) << "op " << op << " blend " << mode << " round " << round;
                ASSERT_TRUE(block.guardsintact());
            }
        }
    // Op 5, blend mode 3 and op -1 are out of range and get no member.
    EXPECT_EQ(nullptr, chooseblitsprite(5, 0));
    EXPECT_EQ(nullptr, chooseblitsprite(0, 3));
    EXPECT_EQ(nullptr, chooseblitsprite(-1, 1));
}

TEST_F(BlitTest, HandWorkedCases) {
    using namespace spriteref;
    // Five pixels in a row: four grouped, the fifth single.
    struct {
        // grouped is expected in the first four drawn pixels, single in the fifth.
        int op, mode;
        uint32_t source, destination, colour;
        uint32_t grouped, single;
    } cases[] = {
        {plain, alphablend, 0x00FFFFFFu, 0x80402010u, 0, 0x80402010u, 0x7F3F1F0Fu},  // transparent: d, d - 1
        {plain, alphablend, 0xFFFFFFFFu, 0x12345678u, 0, 0xFEFEFEFEu, 0xFEFEFEFEu},  // opaque white: 254
        {modulate, copy, 0x80FF0100u, 0, 0xFFFFFFFFu, 0x7FFE0000u, 0x7FFE0000u},      // s - 1
        {tint, copy, 0x80FF0100u, 0, 0xFF123456u, 0x7FFE0000u, 0x7FFE0000u},          // alpha 255: s x 255 >> 8
        {tint, copy, 0x80FF0100u, 0, 0x00FF8000u, 0x00FE7F00u, 0x00FE7F00u},          // alpha 0: c x 255 >> 8
        {tint, copy, 0xFF000000u, 0, 0x80FF0000u, 0xBE7E0000u, 0xBE7E0000u},          // alpha 0x80 as unsigned
        {plain, additive, 0x20202020u, 0xF0F0F0F0u, 0, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {addcolour, copy, 0xF0F0F0F0u, 0, 0x20202020u, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {subcolour, copy, 0x10101010u, 0, 0x20202020u, 0u, 0u},
    };
    // Each case draws five pixels at (2, 4): target columns 2 to 5 grouped, 6 single, and column 7
    // must keep the destination.
    for (const auto& c : cases) {
        std::vector<uint32_t> stored(5, c.source);
        sprite image{0, 0, 0, 0, 5, 1, 5, stored.data()};
        std::fill(block.data(), block.data() + width * height, c.destination);
        chooseblitsprite(c.op, c.mode)(image, blitrecord{2, 4, 0.0f, c.colour, 0, 0});
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.grouped, block.data()[4 * width + 2 + i]) << std::hex << c.source;
        EXPECT_EQ(c.single, block.data()[4 * width + 6]) << std::hex << c.source;
        EXPECT_EQ(c.destination, block.data()[4 * width + 7]);
    }
    // Offsets (3, 2) drawn at (10, 20) put the first stored pixel at (13, 22).
    std::vector<uint32_t> one{0xCAFEF00Du};
    sprite offset{3, 2, 0, 0, 1, 1, 1, one.data()};
    std::fill(block.data(), block.data() + width * height, 0u);
    chooseblitsprite(plain, copy)(offset, blitrecord{10, 20, 0.0f, 0, 0, 0});
    EXPECT_EQ(0xCAFEF00Du, block.data()[22 * width + 13]);
    // The value occurs once in the whole target, so nothing else was written.
    EXPECT_EQ(1, std::count(block.data(), block.data() + width * height, 0xCAFEF00Du));
}

TEST_F(BlitTest, FarPositionsAndHugeTrimsDrawNothing) {
    std::vector<uint32_t> stored(4, 0xFFFFFFFFu);
    const std::vector<uint32_t> before = randomwords(size_t(width) * height, 5);
    // x + offsetx would wrap back onto the target in 32 bits.
    const struct { int32_t offsetx, x; } cases[] = {{INT32_MAX, 10}, {INT32_MIN, -10}, {INT32_MAX, INT32_MAX}};
    for (auto c : cases) {
        fill(before);
        // In 64 bits the sprite lands more than two billion columns away in each case: INT32_MAX +
        // 10, INT32_MIN - 10 and 2 * INT32_MAX.
        sprite image{c.offsetx, 0, 0, 0, 2, 2, 2, stored.data()};
        chooseblitsprite(1, 0)(image, blitrecord{c.x, 0, 0.0f, 0, 0, 0});
        EXPECT_EQ(before, pixels());
    }
}

// Tiles against the reference blit of every tile of the rectangle.
TEST_F(BlitTest, TilesCoverTheRectangleCutAtItsRightAndBottom) {
    // Distinct nonzero opaque pixels, so each tile position shows which stored pixel it took.
    std::vector<uint32_t> stored(10 * 8);
    for (size_t i = 0; i < stored.size(); ++i) stored[i] = 0xFF000000u | uint32_t(i + 1);
    sprite image{0, 0, 0, 0, 10, 8, 10, stored.data()};
    // At 25 columns the third tile is cut to 5; at 20 two tiles fit exactly; 16 rows are two tiles
    // of 8.
    for (int32_t w : {25, 20}) {
        std::fill(block.data(), block.data() + width * height, 0u);
        choosetilesprite(1, 0)(image, blitrecord{0, 0, 0.0f, 0, w, 16});
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                // With no trims, tiles repeat from (0, 0), so a covered pixel is the stored one at
                // x mod 10, y mod 8.
                const uint32_t expected = x < w && y < 16 ? stored[size_t((y % 8) * 10 + x % 10)] : 0u;
                ASSERT_EQ(expected, block.data()[y * width + x]) << w << ": " << x << "," << y;
            }
        // After tiling the clip is still the full target.
        int32_t clip[4];
        context->getclip(clip);
        EXPECT_EQ((std::vector<int32_t>{0, 0, width, height}), std::vector<int32_t>(clip, clip + 4));
    }
}

TEST_F(BlitTest, TilesNeverWidenTheClipAndRestoreIt) {
    std::vector<uint32_t> stored = randomwords(3 * 2, 9);
    sprite image{1, 1, 2, 0, 3, 2, 3, stored.data()};  // full frame 6 x 3
    const clipbox clip{4, 3, 29, 17};
    const std::vector<uint32_t> before = randomwords(size_t(width) * height, 10);
    // A rectangle bigger than the clip, one starting above and left of it, width 0, height -1, and
    // two of INT32_MAX size whose far edge only a 64-bit sum holds.
    const struct { int32_t x, y, w, h; } rects[] = {{2, 1, 100, 100}, {-7, -5, 30, 14}, {5, 5, 0, 9}, {5, 5, 9, -1},
                                                   {0, 0, INT32_MAX, INT32_MAX}, {-20, -20, INT32_MAX, INT32_MAX}};
    for (auto r : rects) {
        fill(before);
        setclip(clip);
        choosetilesprite(2, 1)(image, blitrecord{r.x, r.y, 0.0f, 0x80C08040u, r.w, r.h});
        std::vector<uint32_t> expected = before;
        // The clip is narrowed to the rectangle's right and bottom, then one reference blit per
        // tile steps by the full frame, 6 across and 3 down, from the rectangle's corner; tiles
        // above or left of the clip are cut by it.
        if (r.w > 0 && r.h > 0) {
            const clipbox narrowed{clip.left, clip.top, int32_t(std::min<int64_t>(clip.right, int64_t(r.x) + r.w)),
                                   int32_t(std::min<int64_t>(clip.bottom, int64_t(r.y) + r.h))};
            for (int64_t ty = r.y; ty < narrowed.bottom; ty += 3)
                for (int64_t tx = r.x; tx < narrowed.right; tx += 6)
                    referenceblit(expected, width, narrowed, image, tx, ty, 2, 1, 0x80C08040u);
        }
        ASSERT_EQ(expected, pixels()) << r.x << "," << r.y << " " << r.w << "x" << r.h;
        int32_t after[4];
        context->getclip(after);
        // The clip is back to what the caller set.
        EXPECT_EQ((std::vector<int32_t>{clip.left, clip.top, clip.right, clip.bottom}), std::vector<int32_t>(after, after + 4));
    }
}

TEST_F(BlitTest, TilesOfAFullFrameOfZeroOrLessDrawNothing) {
    std::vector<uint32_t> stored(4, 0xFFFFFFFFu);
    const std::vector<uint32_t> before = randomwords(size_t(width) * height, 11);
    // Trims of -2 on offsetx and padbottom cancel the 2 stored pixels to a frame of 0; -3 and -10
    // give -1 and -8.
    for (int32_t trim : {-2, -3, -10}) {
        fill(before);
        sprite image{trim, 0, 0, trim, 2, 2, 2, stored.data()};
        choosetilesprite(1, 0)(image, blitrecord{0, 0, 0.0f, 0, 30, 20});
        EXPECT_EQ(before, pixels()) << trim;
    }
}

class MaskedBlitTest : public BlitTest {
protected:
    // Sized 1 << 16; the span masks below are made from it.
    memorymanager manager{1 << 16};

    // The plain alphablend member, with the mask's top-left corner at (maskx, masky) on the
    // target.
    void masked(const sprite& image, int32_t x, int32_t y, const spanmask& mask, int32_t maskx, int32_t masky) {
        blitspritemasked<colourop::plain, blendmode::alphablend>(image, maskedblitrecord{{x, y, 0.0f, 0, 0, 0}, &mask, maskx, masky});
    }
};

TEST_F(MaskedBlitTest, FullMaskEqualsTheUnmaskedBlit) {
    std::vector<uint32_t> stored = randomwords(9 * 6, 20);
    sprite image{2, 1, 0, 0, 9, 6, 9, stored.data()};
    // Each of the six rows spans columns 0 to 8, the mask's full width.
    auto mask = makemask(manager, 9, 6, std::vector<jint>(6, 0), std::vector<jint>(6, 9));
    const std::vector<uint32_t> before = randomwords(size_t(width) * height, 21);
    for (clipbox clip : {clipbox{0, 0, width, height}, clipbox{6, 4, 12, 8}}) {
        fill(before);
        setclip(clip);
        // The sprite at (3, 2) with offsets (2, 1) starts at (5, 3), exactly where the 9 x 6 mask
        // sits, so the mask covers every sprite pixel and the result must equal the unmasked
        // reference under each clip.
        masked(image, 3, 2, *mask, 5, 3);
        std::vector<uint32_t> expected = before;
        referenceblit(expected, width, clip, image, 3, 2, spriteref::plain, spriteref::alphablend, 0);
        EXPECT_EQ(expected, pixels());
    }
}

TEST_F(MaskedBlitTest, SpansCutRowsAndGroupFromTheFirstDrawnPixel) {
    std::vector<uint32_t> stored(12 * 6, 0x00000000u);  // transparent: a grouped pixel keeps d, a single one d - 1
    sprite image{0, 0, 0, 0, 12, 6, 12, stored.data()};
    // Rows: a 5-pixel span from column 2; a span starting left of the mask's edge; one wholly right of the
    // sprite; length 0; a span past the mask's width; and a sixth row the arrays do not hold.
    auto mask = makemask(manager, 10, 6, {2, -3, 20, 0, 5}, {5, 6, 4, 0, 50});
    // d - 0x01010101 is d less one in each channel.
    const uint32_t d = 0x40404040u;
    std::fill(block.data(), block.data() + width * height, d);
    // Sprite and mask both at (1, 1): mask column c, row r falls on target (1 + c, 1 + r).
    masked(image, 1, 1, *mask, 1, 1);
    auto at = [&](int x, int y) { return block.data()[y * width + x]; };
    for (int x = 0; x < width; ++x) {
        // Five pixels at x 3 to 7: the first four, grouped, keep d, and x 7, single, loses one.
        const uint32_t row1 = x >= 3 && x < 7 ? d : x == 7 ? d - 0x01010101u : d;  // mask columns 2..6
        EXPECT_EQ(row1, at(x, 1)) << x;
        // Only mask columns 0 to 2 survive, three pixels, too few to group, so each loses one.
        const uint32_t row2 = x >= 1 && x < 4 ? d - 0x01010101u : d;                // columns -2..3 cut at 1
        EXPECT_EQ(row2, at(x, 2)) << x;
        // Row 3's span starts at 20, past the sprite's 12 columns, and row 4's length is 0.
        EXPECT_EQ(d, at(x, 3)) << x;
        EXPECT_EQ(d, at(x, 4)) << x;
        // Cut at mask column 9, the span covers x 6 to 10: four grouped pixels keep d, x 10 single
        // loses one.
        const uint32_t row5 = x == 10 ? d - 0x01010101u : d;  // columns 6..10: the mask's width ends the span
        EXPECT_EQ(row5, at(x, 5)) << x;
        // Row 6 is the mask's sixth row, absent from the arrays; row 0 lies above the mask.
        EXPECT_EQ(d, at(x, 6)) << x;
        EXPECT_EQ(d, at(x, 0)) << x;
    }
    EXPECT_TRUE(block.guardsintact());
}

TEST_F(MaskedBlitTest, MaskPositionMovesTheWindowOnTheTarget) {
    std::vector<uint32_t> stored(8 * 4);
    for (size_t i = 0; i < stored.size(); ++i) stored[i] = 0xFF000000u | uint32_t(i);
    sprite image{0, 0, 0, 0, 8, 4, 8, stored.data()};
    // A 3 x 2 mask: row 0 spans columns 0 to 2, row 1 only column 1.
    auto mask = makemask(manager, 3, 2, {0, 1}, {3, 1});
    // At (6, 3) the mask hangs past the sprite's last column 7 and last row 3, so only its part
    // over the sprite draws.
    for (auto [maskx, masky] : {std::pair{0, 0}, std::pair{4, 1}, std::pair{6, 3}}) {
        std::fill(block.data(), block.data() + width * height, 0u);
        masked(image, 0, 0, *mask, maskx, masky);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x) {
                const int my = y - masky, mx = x - maskx;
                // Drawn only where the sprite exists and a span covers the pixel; every span here
                // draws three pixels or fewer, which is why the expected value uses the
                // single-pixel arithmetic.
                const bool through = x < 8 && y < 4 && ((my == 0 && mx >= 0 && mx < 3) || (my == 1 && mx == 1));
                // Over 0 the destination weight does not matter.
                const uint32_t expected = through ? spriteref::pixel(1, 1, stored[y * 8 + x], 0, 0, false) : 0u;
                EXPECT_EQ(expected, block.data()[y * width + x]) << maskx << ": " << x << "," << y;
            }
    }
}
