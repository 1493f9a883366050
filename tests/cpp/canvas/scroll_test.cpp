// Scrolling the bound buffers against an element-by-element reference.
#include "support/targetfixture.h"
#include "rastel/canvas/scroll.h"

using namespace rastel;

namespace {

// The reference loops exactly as described: one element at a time, in the
// direction that reads each source before it is overwritten.
std::vector<uint32_t> referencescroll(std::vector<uint32_t> e, int64_t width, int64_t dx, int64_t dy) {
    // The buffer is treated as one flat array shifted by s = width * dy + dx. With width 29, a
    // move of (0, -1) gives s = -29 and (3, 2) gives s = 61. Elements that no source reaches keep
    // their old values.
    const int64_t n = int64_t(e.size()), s = width * dy + dx;
    // For a negative s the copy runs forward, and for a positive s it runs backward. Either way
    // each source is read before it is overwritten. When |s| is at least n, as with (0, 11) where
    // s = 319 = n, neither loop runs.
    if (s < 0) {
        for (int64_t i = 0; i <= n + s - 1; ++i) e[i] = e[i - s];
    } else if (s > 0) {
        for (int64_t i = n - s - 1; i >= 0; --i) e[i + s] = e[i];
    }
    return e;
}

}  // namespace

class ScrollTest : public targetfixture {};

TEST_F(ScrollTest, ColourAndDepthMoveTogetherLikeTheReference) {
    const int32_t width = 29, height = 11;
    const int64_t n = int64_t(width) * height;
    guardedblock colour(n);
    depthtarget* depth = createdepthtarget(width, height);
    sprite target = over(colour.data(), width, height);
    // The moves include single steps, diagonals, no move, exact whole-buffer shifts, and INT32
    // extremes whose 64-bit s lies far outside the buffer.
    const std::pair<int32_t, int32_t> moves[] = {{1, 0},  {0, -1}, {-1, 0}, {0, 1},   {3, 2},   {-5, -2},  {7, -3},
                                                 {-2, 4}, {0, 0},  {1, 1},  {28, 10}, {29, 10}, {-29, -10}, {0, 11},
                                                 {0, -11}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 0}, {2, -1}, {-3, 1}};
    // Config 0 binds both buffers, config 1 only the colour buffer, and config 2 only the depth
    // buffer.
    for (int config = 0; config < 3; ++config) {
        for (auto [dx, dy] : moves) {
            const auto colours = randomwords(size_t(n), uint32_t(dx * 7 + dy));
            const auto depths = randomwords(size_t(n), uint32_t(dx * 5 - dy));
            std::memcpy(colour.data(), colours.data(), size_t(n) * 4);
            std::memcpy(depth->data, depths.data(), size_t(n) * 4);
            context->bindsprite(config == 2 ? nullptr : &target, config == 1 ? nullptr : depth);
            scrollboundbuffers(*context, dx, dy);
            // A buffer that was not bound must come back unchanged.
            const auto expectedcolour = config == 2 ? colours : referencescroll(colours, width, dx, dy);
            const auto expecteddepth = config == 1 ? depths : referencescroll(depths, width, dx, dy);
            for (int64_t i = 0; i < n; ++i) {
                ASSERT_EQ(expectedcolour[i], colour.data()[i]) << "config " << config << " move " << dx << "," << dy << " at " << i;
                // The depth elements are compared as raw 32-bit words.
                ASSERT_EQ(expecteddepth[i], reinterpret_cast<uint32_t*>(depth->data)[i]) << config << " " << dx << "," << dy;
            }
            ASSERT_TRUE(colour.guardsintact());
        }
    }
    context->bindsprite(nullptr, nullptr);
    destroydepthtarget(depth);
}

TEST_F(ScrollTest, OneColumnRightWrapsRowEnds) {
    const int32_t width = 4, height = 3;
    guardedblock colour(12);
    for (uint32_t i = 0; i < 12; ++i) colour.data()[i] = i;
    sprite target = over(colour.data(), width, height);
    context->bindsprite(&target, nullptr);
    // With width 4, a shift of one column is s = 1 over the flat array. Row 0's last pixel, value
    // 3, therefore moves to the start of row 1.
    scrollboundbuffers(*context, 1, 0);
    const uint32_t expected[12] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // 3 moved to row 1, pixel 0 kept
    for (int i = 0; i < 12; ++i) EXPECT_EQ(expected[i], colour.data()[i]) << i;
    scrollboundbuffers(*context, 0, -1);  // rows up by one, last row kept
    // A shift of s = -4 moves elements 4 to 11 of the previous result into 0 to 7.
    const uint32_t up[12] = {3, 4, 5, 6, 7, 8, 9, 10, 7, 8, 9, 10};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(up[i], colour.data()[i]) << i;
}
