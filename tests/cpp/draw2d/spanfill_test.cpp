// Span-mask fills against a per-pixel reference of the placement rule.
#include <memory>
#include <optional>

#include "rastel/draw2d/fills.h"
#include "support/maskbuilder.h"
#include "support/targetfixture.h"

using namespace rastel;
using maskbuilder::makemask;

namespace {

// Fixture with a 20 × 12 target drawn straight over a guarded block, so any write outside the
// pixels shows up in guardsintact().
class spanfilltest : public targetfixture {
protected:
    static constexpr int32_t width = 20, height = 12;
    guardedblock block{int64_t(width) * height};
    sprite target = over(block.data(), width, height);
    memorymanager arena{4096};
};

TEST_F(spanfilltest, fillsExactlyTheSpansInsideTheClip) {
    struct row {
        const char* what;
        std::vector<jint> starts, lengths;
        int32_t x, y;
    };
    // Each row gives the mask arrays and where the mask is placed. With y = -3, target row 1 (the
    // clip top) maps to mask row 4, so rows 0 to 3 fall above the clip. In the last row only the
    // first two rows count, because lengths has two entries.
    const row rows[] = {
        {"rows of length 0 and negative", {1, 2, 3, 4}, {4, 0, -3, 6}, 3, 4},
        {"a span wholly left of clipleft, one across it", {-9, -4, 0}, {5, 8, 3}, 2, 5},
        {"spans past the right edge", {10, 14, 30}, {20, 3, 2}, 1, 3},
        {"a mask above the clip starts at the first clipped row", {0, 1, 2, 3, 4, 5, 6}, {9, 9, 9, 9, 9, 9, 9}, 4, -3},
        {"a mask below the clip", {0, 0}, {5, 5}, 4, 11},
        {"far placements do not wrap", {INT32_MAX, -5}, {INT32_MAX, 8}, INT32_MAX, 5},
        {"rowlength shorter than rowstart", {0, 0, 0, 0}, {7, 7}, 4, 4},
    };
    // Right and bottom are exclusive, matching the x < right and y < bottom tests in the reference
    // below.
    const int32_t left = 2, top = 1, right = 17, bottom = 10;
    for (const row& r : rows) {
        auto mask = makemask(arena, 8, 8, r.starts, r.lengths);
        // The block is refilled with fresh random words for every row, so each pixel outside the
        // spans must come back unchanged.
        const auto before = randomwords(size_t(width) * height, uint32_t(r.x + r.y * 7));
        std::copy(before.begin(), before.end(), block.data());
        // The sprite is bound again and the clip set again for each row, so no row depends on
        // state left by the previous one.
        context->bindsprite(&target, nullptr);
        context->setclip(left, top, right, bottom);
        fillspanmask(*context, 0x12345678u, *mask, r.x, r.y);
        // Only rows present in both arrays count. For the last table row that is min(4, 2) = 2.
        const size_t rowsused = std::min(r.starts.size(), r.lengths.size());
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                // k is the mask row that target row y falls on. It is computed in 64 bits so the
                // subtraction cannot wrap for extreme y.
                const int64_t k = int64_t(y) - r.y;
                bool inside = x >= left && x < right && y >= top && y < bottom && k >= 0 && k < int64_t(rowsused);
                if (inside) {
                    // The span start is widened before the add. For the far row, INT32_MAX +
                    // INT32_MAX stays a large positive column, well past the target. For the first
                    // row, y = 4 gives k = 0 and s = 3 + 1 = 4, so columns 4 to 7 are filled.
                    const int64_t s = int64_t(r.x) + r.starts[size_t(k)];
                    // A length of zero or less makes this test false for every x, so that row
                    // fills nothing.
                    inside = x >= s && x < s + r.lengths[size_t(k)];
                }
                // Pixels inside both the clip and the span must hold the colour; every other pixel
                // must hold its value from before.
                ASSERT_EQ(inside ? 0x12345678u : before[size_t(y) * width + x], block.data()[y * width + x])
                    << r.what << ": pixel " << x << "," << y;
            }
        ASSERT_TRUE(block.guardsintact()) << r.what;
    }
}

// The first mask has no row starts and so no rows. The second fill has rows but no colour buffer.
// The zero-filled block must stay zero through both, where an all-ones write would show.
TEST_F(spanfilltest, noRowsOrNoColourBufferFillNothing) {
    auto none = makemask(arena, 8, 8, std::nullopt, std::vector<jint>{5});
    std::fill_n(block.data(), width * height, 0u);
    context->bindsprite(&target, nullptr);
    fillspanmask(*context, 0xFFFFFFFFu, *none, 0, 0);
    // The sprite is unbound so the second fill runs without a colour buffer.
    context->bindsprite(nullptr, nullptr);
    auto full = makemask(arena, 8, 8, std::vector<jint>{0}, std::vector<jint>{5});
    fillspanmask(*context, 0xFFFFFFFFu, *full, 0, 0);
    for (int32_t i = 0; i < width * height; ++i) ASSERT_EQ(0u, block.data()[i]);
}

}  // namespace
