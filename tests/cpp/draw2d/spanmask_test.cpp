// The span mask record: copies into the arena, the rows a draw may use and
// the placement of each row's span on the target.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include "memorymanager/fakeheap.h"
#include "rastel/draw2d/spanmask.h"
#include "rastel/jni/nativeframe.h"
#include "support/maskbuilder.h"
#include "support/nativethrow.h"

using namespace rastel;
using maskbuilder::makemask;

namespace {

// build passes straight to makemask, copying the optional arrays into the arena given.
class spanmasktest : public fakeheap::fixture {
protected:
    static std::unique_ptr<spanmask> build(memorymanager& m, int32_t width, int32_t height,
                                           std::optional<std::vector<jint>> starts,
                                           std::optional<std::vector<jint>> lengths) {
        return makemask(m, width, height, std::move(starts), std::move(lengths));
    }
};

// span(row, x) places a row at x + rowstart, with an exclusive end at start + length. Row 0 at x =
// 10 gives 10 + 2 = 12, ending at 12 + 3 = 15.
TEST_F(spanmasktest, placesEachRowOnTheTargetAsTheExampleSays) {
    memorymanager m(4096);
    auto mask = build(m, 8, 2, std::vector<jint>{2, 0}, std::vector<jint>{3, 5});
    EXPECT_EQ(8, mask->width);
    EXPECT_EQ(2, mask->height);
    // The height is 2 and both arrays hold 2 entries, so the height-limited count is 2.
    ASSERT_EQ(2, mask->rows(maskrows::height));
    maskspan row20 = mask->span(0, 10), row21 = mask->span(1, 10);
    EXPECT_EQ(12, row20.start);  // columns 12 to 14
    EXPECT_EQ(15, row20.end);
    EXPECT_EQ(10, row21.start);  // columns 10 to 14
    EXPECT_EQ(15, row21.end);
}

TEST_F(spanmasktest, lengthsOfZeroOrLessLetNothingThroughAndNothingWraps) {
    memorymanager m(4096);
    // Rows 0 and 1 have lengths 0 and -7. Rows 2 and 3 put INT_MAX and INT_MIN starts against
    // equally extreme x values, to show that the sums are taken in 64 bits.
    auto mask = build(m, 4, 4, std::vector<jint>{3, 3, INT_MAX, INT_MIN}, std::vector<jint>{0, -7, INT_MAX, 1});
    EXPECT_TRUE(mask->span(0, 0).empty());
    EXPECT_TRUE(mask->span(1, 0).empty());
    // An empty span still reports its start, x + 3.
    EXPECT_EQ(3, mask->span(1, 0).start);
    maskspan far = mask->span(2, INT_MAX);
    // INT_MAX + INT_MAX gives 2 × INT_MAX, and adding the length INT_MAX gives the end, 3 ×
    // INT_MAX. Neither wraps to a negative value.
    EXPECT_EQ(int64_t{INT_MAX} * 2, far.start);
    EXPECT_EQ(int64_t{INT_MAX} * 3, far.end);
    maskspan low = mask->span(3, INT_MIN);
    // INT_MIN + INT_MIN gives 2 × INT_MIN, and the length 1 ends the span one column later.
    EXPECT_EQ(int64_t{INT_MIN} * 2, low.start);
    EXPECT_EQ(int64_t{INT_MIN} * 2 + 1, low.end);
}

// The row limit is cut to the entries of both arrays.
TEST_F(spanmasktest, usableRowsStopAtTheShorterArray) {
    // byheight is the expected count under maskrows::height. That is the smallest of the height
    // (taken as 0 when negative) and both array lengths. byrowstarts ignores the height and takes
    // the shorter array. A null or empty array gives 0 under both.
    struct row {
        const char* what;
        int32_t height;
        std::optional<std::vector<jint>> starts, lengths;
        int32_t byheight, byrowstarts;
    };
    const std::vector<jint> three{0, 1, 2}, five{0, 1, 2, 3, 4};
    const row rows[] = {
        {"arrays as long as the height", 3, three, three, 3, 3},
        {"rowlength shorter than rowstart", 5, five, three, 3, 3},
        {"rowstart shorter than rowlength", 5, three, five, 3, 3},
        {"both shorter than the height", 9, three, five, 3, 3},
        {"height below the entries", 2, five, five, 2, 5},
        {"height 0", 0, three, three, 0, 3},
        {"negative height", -4, three, three, 0, 3},
        {"null rowstart", 3, std::nullopt, three, 0, 0},
        {"null rowlength", 3, three, std::nullopt, 0, 0},
        {"empty arrays", 3, std::vector<jint>{}, std::vector<jint>{}, 0, 0},
    };
    // One arena serves every row. Each mask is destroyed at the end of its loop pass, which is why
    // the arena must end with no blocks.
    memorymanager m(4096);
    for (const row& r : rows) {
        auto mask = build(m, 1, r.height, r.starts, r.lengths);
        EXPECT_EQ(r.byheight, mask->rows(maskrows::height)) << r.what;
        EXPECT_EQ(r.byrowstarts, mask->rows(maskrows::rowstarts)) << r.what;
    }
    EXPECT_EQ(nullptr, m.firstblock) << "every mask released its arrays";
}

TEST_F(spanmasktest, arraysSurviveACompactionOfTheirArena) {
    // The 100-byte block sits in front of the mask's arrays. Freeing it and then asking for 180 of
    // the 256 bytes forces the arena to move the arrays down.
    memorymanager m(256);
    allocatedmemory front = m.allocatearray<1, 1>(100);
    auto mask = build(m, 3, 3, std::vector<jint>{7, -2, 5}, std::vector<jint>{1, 9, 4});
    // The old address is kept only to prove that the arrays moved.
    const void* before = mask->rowstart.data;
    front.release();
    allocatedmemory behind = m.allocatearray<1, 1>(180);  // only fits once the gap in front is closed
    EXPECT_NE(before, mask->rowstart.data) << "the arrays moved";
    EXPECT_TRUE(m.isvalid());
    // The spans are read from the moved copies at x = -2. Row 0 gives -2 + 7 = 5 to 6, row 1 gives
    // -4 to -4 + 9 = 5, and row 2 gives 3 to 7.
    EXPECT_EQ(5, mask->span(0, -2).start);
    EXPECT_EQ(6, mask->span(0, -2).end);
    EXPECT_EQ(-4, mask->span(1, -2).start);
    EXPECT_EQ(5, mask->span(1, -2).end);
    EXPECT_EQ(3, mask->span(2, -2).start);
    EXPECT_EQ(7, mask->span(2, -2).end);
}

TEST_F(spanmasktest, outOfMemoryReleasesThePartlyBuiltMask) {
    memorymanager m(64);
    // Heap growth is set to fail, so the 200-entry length array cannot fit in the 64-byte arena
    // after the row starts have been copied.
    fakeheap::mode = fakeheap::growth::fail;
    // The baseline is taken after the mode is set and before the build, so the check below sees
    // only what the failed build allocated.
    int32_t baseline = totalallocated;
    std::vector<jint> longer(200, 1);
    EXPECT_TRUE(throwsnative<OutOfMemory>([&] { build(m, 1, 1, std::vector<jint>{1, 2}, longer); }));
    EXPECT_EQ(nullptr, m.firstblock) << "the row starts copied first are freed again";
    EXPECT_EQ(baseline, totalallocated);
    EXPECT_TRUE(m.isvalid());
}

}  // namespace
