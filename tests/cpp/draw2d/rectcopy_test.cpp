// Rectangle copies between a target and a sprite or depth target, against a
// per-word reference; rejections copy nothing and keep the guard bands.
#include <bit>

#include "rastel/canvas/fill.h"
#include "rastel/draw2d/rectcopy.h"
#include "support/nativethrow.h"
#include "support/targetfixture.h"

using namespace rastel;

namespace {

// The reference: word by word, 64-bit indices.
void referencecopy(const uint32_t* source, uint32_t* destination, int64_t sourcestride, int64_t destinationstride,
                   int64_t srcx, int64_t srcy, int64_t dstx, int64_t dsty, int64_t width, int64_t height) {
    // Copies row by row, with strides in words. A width or height of zero or less copies nothing,
    // and the 64-bit indices keep row × stride from overflowing.
    for (int64_t r = 0; r < height; ++r)
        for (int64_t c = 0; c < width; ++c)
            destination[(dsty + r) * destinationstride + dstx + c] = source[(srcy + r) * sourcestride + srcx + c];
}

// A guarded block filled with seeded random words, plus a shadow copy, expected. Each test applies
// the reference to expected, and matches() then compares the block's payload to it word for word
// and checks the guards.
struct words {
    guardedblock block;
    std::vector<uint32_t> expected;
    words(int64_t count, uint32_t seed) : block(count), expected(size_t(count)) {
        std::mt19937 random(seed);
        for (auto& w : expected) w = random();
        std::memcpy(block.data(), expected.data(), size_t(count) * 4);
    }
    bool matches() const {
        // memcmp compares bits, so words that read as NaN floats in a depth target still compare
        // exactly.
        return block.guardsintact() && std::memcmp(block.block + guardwords, expected.data(), expected.size() * 4) == 0;
    }
};

}  // namespace

class RectCopyTest : public targetfixture {};

// Strides 17 and 13 with varied corners make rows start at many offsets. The last two cases, width
// 0 and height -1, must leave every word as it was. Each buffer holds 6 rows of its stride, enough
// for every case: the farthest source word is row 4, column 16, index 84 of 102.
TEST_F(RectCopyTest, CopyRectAndPairMatchTheReference) {
    // Odd strides and corners: every alignment of the streaming stores.
    const struct { int32_t sstride, dstride, srcx, srcy, dstx, dsty, w, h; } cases[] = {
        {17, 13, 0, 0, 0, 0, 13, 5}, {17, 13, 3, 1, 2, 2, 9, 3}, {17, 13, 16, 4, 12, 0, 1, 1},
        {17, 13, 1, 0, 5, 1, 7, 4},  {8, 8, 0, 0, 0, 0, 8, 6},   {17, 13, 2, 2, 2, 2, 0, 3},
        {17, 13, 2, 2, 2, 2, 3, -1},
    };
    for (const auto& c : cases) {
        words sa(int64_t(c.sstride) * 6, 1), sb(int64_t(c.sstride) * 6, 2);
        words da(int64_t(c.dstride) * 6, 3), db(int64_t(c.dstride) * 6, 4);
        copyrect(sa.block.data(), da.block.data(), c.sstride, c.dstride, c.srcx, c.srcy, c.dstx, c.dsty, c.w, c.h);
        referencecopy(sa.expected.data(), da.expected.data(), c.sstride, c.dstride, c.srcx, c.srcy, c.dstx, c.dsty,
                      c.w, c.h);
        EXPECT_TRUE(da.matches()) << c.srcx << "," << c.srcy << " " << c.w << "x" << c.h;
        copyrectpair(sa.block.data(), sb.block.data(), da.block.data(), db.block.data(), c.sstride, c.dstride, c.srcx,
                     c.srcy, c.dstx, c.dsty, c.w, c.h);
        // copyrectpair writes da again from the same unchanged source, so da's words repeat the
        // first copy and only db's shadow needs the reference.
        referencecopy(sb.expected.data(), db.expected.data(), c.sstride, c.dstride, c.srcx, c.srcy, c.dstx, c.dsty,
                      c.w, c.h);
        EXPECT_TRUE(da.matches() && db.matches()) << c.srcx << "," << c.srcy << " " << c.w << "x" << c.h;
        // Neither copy may write to its sources.
        EXPECT_TRUE(sa.matches() && sb.matches());
    }
}

// A 12 x 9 target (colour and depth) and a 7 x 5 sprite with a depth target.
class TargetCopyTest : public targetfixture {
protected:
    static constexpr int32_t tw = 12, th = 9;
    // Colour and depth words come from different seeds, so copying one where the other belongs
    // fails matches().
    words colour{tw * th, 10}, depth{tw * th, 11};
    sprite target = over(colour.block.data(), tw, th);
    // Depth is a float view over random words. The tests compare these as words, so every bit
    // pattern is checked exactly.
    depthtarget targetdepth{tw, th, reinterpret_cast<float*>(depth.block.data())};
    words pixels{7 * 5, 12};
    sprite saved = over(pixels.block.data(), 7, 5);

    void SetUp() override {
        targetfixture::SetUp();
        // Every test starts with both the target's colour and its depth bound.
        context->bindsprite(&target, &targetdepth);
    }
    bool untouched() const { return colour.matches() && depth.matches() && pixels.matches(); }
};

// copyfromtarget takes the target corner (2, 3), the size 6 × 4 and the sprite corner (1, 0), as
// referencecopy's arguments below show. The narrow depth target is stepped by the sprite's width,
// 7, not its own 5, so its last written word is 3 × 7 + 1 + 5 = 26, inside its 30 words.
TEST_F(TargetCopyTest, CombinedCopyStepsANarrowerDepthTargetByTheSpriteWidth) {
    words store(5 * 6, 13);  // 5 wide, 6 high: 30 words, fewer than the sprite's 35
    depthtarget narrow{5, 6, reinterpret_cast<float*>(store.block.data())};
    copyfromtarget(context, &saved, &narrow, 2, 3, 6, 4, 1, 0, true, true);
    referencecopy(colour.expected.data(), pixels.expected.data(), tw, 7, 2, 3, 1, 0, 6, 4);
    referencecopy(depth.expected.data(), store.expected.data(), tw, 7, 2, 3, 1, 0, 6, 4);
    EXPECT_TRUE(pixels.matches());
    EXPECT_TRUE(store.matches());
    // One row lower ends at word 3 * 7 + 7 + 7 = 35, past the 30 words: inside the sprite, outside the depth.
    EXPECT_TRUE(throwsnative<IllegalArgumentException>(
        [&] { copyfromtarget(context, &saved, &narrow, 2, 3, 6, 4, 1, 1, true, true); }));
    // The rejected copy left both the sprite and the depth store unchanged: the bounds check comes
    // before any word is written.
    EXPECT_TRUE(pixels.matches() && store.matches());
}

// Saves the 7 × 5 block at (4, 2), covering columns 4..10 and rows 2..6, overwrites all colour and
// depth, then copies the block back. Only that block is compared, since the rest was overwritten.
TEST_F(TargetCopyTest, RoundTripRestoresColourAndDepthBitForBit) {
    words backing(7 * 5, 14);
    depthtarget saveddepth{7, 5, reinterpret_cast<float*>(backing.block.data())};
    const std::vector<uint32_t> colourbefore = colour.expected, depthbefore = depth.expected;
    copyfromtarget(context, &saved, &saveddepth, 4, 2, 7, 5, 0, 0, true, true);
    fillrect(*context, 0, 0, tw, th, 0x12345678u, fillcopy);
    cleardepth(*context, tw, th);
    // copytotarget takes the sprite corner first and the target corner last, the reverse order of
    // copyfromtarget.
    copytotarget(context, &saved, &saveddepth, 0, 0, 7, 5, 4, 2, true, true);
    for (int y = 2; y < 7; ++y)
        for (int x = 4; x < 11; ++x) {
            ASSERT_EQ(colourbefore[y * tw + x], colour.block.data()[y * tw + x]) << x << "," << y;
            ASSERT_EQ(depthbefore[y * tw + x], depth.block.data()[y * tw + x]) << x << "," << y;
        }
    EXPECT_TRUE(colour.block.guardsintact() && depth.block.guardsintact());
}

// With no colour buffer the colour flag does nothing: the sprite keeps its words, and depth rows
// are stepped by the depth target's own width, 4, as the reference's destination stride shows.
TEST_F(TargetCopyTest, MissingColourBufferCopiesDepthWithItsOwnWidth) {
    context->bindsprite(nullptr, &targetdepth);
    words store(4 * 3, 15);
    depthtarget small{4, 3, reinterpret_cast<float*>(store.block.data())};
    copyfromtarget(context, &saved, &small, 5, 5, 3, 2, 1, 1, true, true);  // only depth survives
    referencecopy(depth.expected.data(), store.expected.data(), tw, 4, 5, 5, 1, 1, 3, 2);
    EXPECT_TRUE(store.matches());
    EXPECT_TRUE(pixels.matches());
    // With only depth the sprite is not needed at all.
    EXPECT_NO_THROW(copytotarget(context, nullptr, &small, 0, 0, 4, 3, 0, 0, true, true));
}

// Zero width, negative height, no flags with every handle null, and an empty copy whose corners
// lie outside the target: each is a no-op that throws nothing.
TEST_F(TargetCopyTest, NothingToCopy) {
    copyfromtarget(context, &saved, nullptr, 0, 0, 0, 5, 0, 0, true, false);
    copyfromtarget(context, &saved, nullptr, 0, 0, 5, -1, 0, 0, true, false);
    copyfromtarget(nullptr, nullptr, nullptr, 0, 0, 5, 5, 0, 0, false, false);  // no flags: no handles needed
    copytotarget(context, &saved, nullptr, 100, 100, 0, 0, 0, 0, true, false);  // empty: corners not checked
    EXPECT_TRUE(untouched());
}

// Each case puts the 3 × 3 block past an edge: of the 12 × 9 target (tx or ty), or of the 7 × 5
// sprite or its equal-sized depth target (ox or oy). One case is 13 wide, and the INT32_MAX cases
// make corner plus size overflow 32 bits. Each geometry is tried in both directions by swapping
// the two corners.
TEST_F(TargetCopyTest, RejectionsCopyNothing) {
    words store(7 * 5, 16);
    depthtarget saveddepth{7, 5, reinterpret_cast<float*>(store.block.data())};
    const struct { int32_t tx, ty, ox, oy, w, h; bool colour, depth; } cases[] = {
        {-1, 0, 0, 0, 3, 3, true, false},  {0, -1, 0, 0, 3, 3, true, false}, {10, 0, 0, 0, 3, 3, true, false},
        {0, 7, 0, 0, 3, 3, true, false},   {0, 0, -1, 0, 3, 3, true, false}, {0, 0, 0, -1, 3, 3, true, false},
        {0, 0, 5, 0, 3, 3, true, false},   {0, 0, 0, 3, 3, 3, true, false},  {0, 0, 5, 0, 3, 3, false, true},
        {0, 0, 0, 3, 3, 3, false, true},   {0, 0, 5, 0, 3, 3, true, true},   {0, 0, 0, 0, 13, 1, true, true},
        {INT32_MAX, 0, 0, 0, 2, 2, true, false}, {0, 0, 0, INT32_MAX, 2, 2, false, true},
        {2, 2, 0, 0, INT32_MAX, 1, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] {
            copyfromtarget(context, &saved, &saveddepth, c.tx, c.ty, c.w, c.h, c.ox, c.oy, c.colour, c.depth);
        })) << c.tx << "," << c.ty << " " << c.ox << "," << c.oy;
        EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] {
            copytotarget(context, &saved, &saveddepth, c.ox, c.oy, c.w, c.h, c.tx, c.ty, c.colour, c.depth);
        })) << c.tx << "," << c.ty << " " << c.ox << "," << c.oy;
        // No case, in either direction, may change the target, the sprite or the saved depth.
        ASSERT_TRUE(untouched() && store.matches());
    }
}

// Each flag needs its handles: colour needs the context and the sprite, depth needs the depth
// target, and a null one raises NullPointerException.
TEST_F(TargetCopyTest, ZeroHandlesThatAFlagNeeds) {
    EXPECT_TRUE(throwsnative<NullPointerException>(
        [&] { copyfromtarget(nullptr, &saved, nullptr, 0, 0, 1, 1, 0, 0, true, false); }));
    EXPECT_TRUE(throwsnative<NullPointerException>(
        [&] { copyfromtarget(context, nullptr, nullptr, 0, 0, 1, 1, 0, 0, true, false); }));
    EXPECT_TRUE(throwsnative<NullPointerException>(
        [&] { copytotarget(context, &saved, nullptr, 0, 0, 1, 1, 0, 0, true, true); }));
    context->bindsprite(&target, nullptr);  // no depth buffer: the depth flag falls away
    // A null depth target with the depth flag set is accepted here, and the target's depth words
    // stay as they were.
    EXPECT_NO_THROW(copytotarget(context, &saved, nullptr, 0, 0, 1, 1, 0, 0, true, true));
    EXPECT_TRUE(depth.matches());
}
