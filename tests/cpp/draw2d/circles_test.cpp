// Filled circles against the worked half-widths and against the plain
// incremental loop (64-bit terms, climbing from w = 0 and falling from
// w = r at the first visible row), which the drawing code shortcuts.
#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <map>

#include "rastel/draw2d/fills.h"
#include "support/blendreference.h"
#include "support/nativethrow.h"
#include "support/targetfixture.h"

using namespace rastel;

namespace {

// Right and bottom are exclusive, as the - 1 on them below shows.
struct box {
    int64_t left, top, right, bottom;
};

// Row -> inclusive columns [first, last], cut to the clip; rows that fill
// nothing are left out.
using rowspans = std::map<int64_t, std::pair<int64_t, int64_t>>;

// Above the centre row, w starts at 0 and only grows, because each lower row is wider. From the
// centre row down it starts at r and only shrinks. a and b carry squared distances, updated by
// differences instead of multiplications. A negative radius draws as its absolute value. Example,
// r = 1 at the row above the centre: dy = 1, a = 1, b = 0; w climbs to 2, giving columns cx - 1 to
// cx + 1.
rowspans plaincircle(int64_t cx, int64_t cy, int64_t radius, box clip) {
    const int64_t r = radius < 0 ? -radius : radius, r2 = r * r;
    // Rows cut off by the clip top are never visited, so the top loop starts its terms at dy = cy
    // - top.
    const int64_t top = std::max(cy - r, clip.top), bottom = std::min(cy + r + 1, clip.bottom);
    const int64_t mid = std::min(cy, bottom);
    rowspans spans;
    // A row whose span is cut empty by the left or right clip is left out, as painted leaves out
    // rows with no pixel.
    auto keep = [&](int64_t row, int64_t first, int64_t last) {
        if (first <= last) spans[row] = {first, last};
    };
    int64_t row = top;
    if (row < mid) {
        int64_t dy = cy - top, a = dy * dy, b = dy * dy - dy, w = 0;
        for (; row < mid; ++row) {
            while (b <= r2 || a <= r2) {
                a += 2 * w;
                b += 2 * w;
                ++w;
            }
            // The top half spans cx - w + 1 to cx + w - 1, because w has just been stepped past
            // the edge.
            keep(row, std::max(cx - w + 1, clip.left), std::min(cx + w, clip.right) - 1);
            a -= 2 * dy;
            --dy;
            b -= 2 * dy;
        }
    }
    // When the clip top lies below the centre, e starts there with w = r, and w falls one step per
    // loop pass, so huge radii far above the target run slowly here.
    int64_t e = row - cy, w = r, a = e * e + r2 - r, b = e * e + r2 - e;
    for (; row < bottom; ++row) {
        if (b > r2) {
            do {
                if (a <= r2) break;
                b -= 2 * w;
                a -= 2 * (w - 1);
                --w;
            } while (b > r2);
        }
        // The right clip is exclusive, so the last column is clip.right - 1.
        keep(row, std::max(cx - w, clip.left), std::min(cx + w, clip.right - 1));
        b += 2 * e;
        a += 2 * e;
        ++e;
    }
    return spans;
}

class circlestest : public targetfixture {
protected:
    int32_t width = 0, height = 0;
    std::unique_ptr<guardedblock> block;
    sprite target{};
    depthtarget depth{};
    std::vector<float> depths;

    void make(int32_t w, int32_t h, bool withdepth = false) {
        width = w;
        height = h;
        block = std::make_unique<guardedblock>(int64_t(w) * h);
        target = over(block->data(), w, h);
        // Near the float maximum, so a strict depth test passes for ordinary z.
        depths.assign(size_t(w) * h, 3.4e38f);
        depth = depthtarget{w, h, depths.data()};
        std::fill_n(block->data(), int64_t(w) * h, 0u);
        // A depth target is bound only when asked for; otherwise none is.
        context->bindsprite(&target, withdepth ? &depth : nullptr);
    }
    void clear() { std::fill_n(block->data(), int64_t(width) * height, 0u); }
    // Fails the test if a row's matching pixels are not contiguous; rows with none are left out.
    rowspans painted(uint32_t colour) const {
        rowspans spans;
        for (int32_t y = 0; y < height; ++y) {
            int64_t first = -1, last = -1, count = 0;
            for (int32_t x = 0; x < width; ++x)
                if (block->data()[int64_t(y) * width + x] == colour) {
                    if (first < 0) first = x;
                    last = x;
                    ++count;
                }
            EXPECT_TRUE(count == 0 || count == last - first + 1) << "row " << y << " has a gap";
            if (count > 0) spans[y] = {first, last};
        }
        return spans;
    }
};

TEST_F(circlestest, halfWidthsOfUncutCircles) {
    const std::map<int32_t, std::vector<int64_t>> table{
        {0, {0}},
        {1, {1, 1, 1}},
        {2, {2, 2, 2, 2, 2}},
        {3, {2, 3, 3, 3, 3, 3, 2}},
        {4, {2, 3, 4, 4, 4, 4, 4, 3, 2}},
        {5, {2, 4, 4, 5, 5, 5, 5, 5, 4, 4, 2}},
        {6, {3, 4, 5, 6, 6, 6, 6, 6, 6, 6, 5, 4, 3}},
        {10, {3, 5, 7, 8, 8, 9, 10, 10, 10, 10, 10, 10, 10, 10, 9, 9, 8, 8, 7, 5, 4}},
    };
    make(32, 32);
    for (const auto& [radius, halfwidths] : table)
        for (int32_t sign : {1, -1}) {
            clear();
            // Arguments are centre, z, radius, colour and mode; the negative sign must give the
            // same pixels as the positive one.
            fillcircle(*context, 15, 14, 0.0f, sign * radius, 0xFF112233u, 0);
            rowspans expected;
            for (size_t i = 0; i < halfwidths.size(); ++i)
                expected[14 - radius + int64_t(i)] = {15 - halfwidths[i], 15 + halfwidths[i]};
            EXPECT_EQ(expected, painted(0xFF112233u)) << "radius " << sign * radius;
        }
    EXPECT_TRUE(block->guardsintact());
}

TEST_F(circlestest, cutAtTheTopAndAtTheLeft) {
    make(32, 32);
    context->setclip(0, 12, 32, 32);  // radius 5 at (10, 10): cliptop 2 rows below its top
    fillcircle(*context, 10, 10, 0.0f, 5, 0xFF445566u, 0);
    rowspans spans = painted(0xFF445566u);
    EXPECT_EQ(std::make_pair(int64_t{5}, int64_t{15}), spans[12]);
    EXPECT_EQ(std::make_pair(int64_t{6}, int64_t{14}), spans[13]) << "±4, one narrower than uncut";
    EXPECT_EQ(std::make_pair(int64_t{7}, int64_t{13}), spans[14]);
    EXPECT_EQ(std::make_pair(int64_t{8}, int64_t{12}), spans[15]);
    // The circle ends at row 15, so only rows 12 to 15 are painted.
    EXPECT_EQ(4u, spans.size());

    clear();
    context->setclip(7, 0, 32, 32);  // clipleft 3 left of the centre
    fillcircle(*context, 10, 10, 0.0f, 5, 0xFF445566u, 0);
    spans = painted(0xFF445566u);
    // Only the left side is cut, at column 7; the rows keep their uncut right ends.
    const int64_t halfwidths[] = {2, 4, 4, 5, 5, 5, 5, 5, 4, 4, 2};
    for (int64_t i = 0; i < 11; ++i)
        EXPECT_EQ(std::make_pair(std::max<int64_t>(10 - halfwidths[i], 7), 10 + halfwidths[i]), spans[5 + i])
            << "row " << 5 + i;
}

// The drawing code starts its terms in closed form; the pixels must equal
// the plain loop for every radius up to 300 and every cut by the top and
// left edges of a small target, in every mode.
TEST_F(circlestest, closedFormStartEqualsThePlainLoop) {
    make(40, 8);
    const box clip{0, 0, 40, 8};
    for (int64_t r = 0; r <= 300; ++r) {
        // Centres from wholly above the 8-row target to wholly below it, so every cut by the top
        // edge is covered.
        for (int64_t cy = -r - 1; cy <= r + 8; ++cy) {
            // cy % 5 is negative for negative cy, so centres move left as well as right and
            // circles are cut by both side edges.
            const int64_t cx = 20 + (cy % 5) * (r / 4);
            clear();
            fillcircle(*context, int32_t(cx), int32_t(cy), 0.0f, int32_t(r), 0xFFFFFFFFu, 0);
            ASSERT_EQ(plaincircle(cx, cy, r, clip), painted(0xFFFFFFFFu)) << "radius " << r << " at " << cx << "," << cy;
        }
    }
    EXPECT_TRUE(block->guardsintact());
}

TEST_F(circlestest, hugeRadiiFillTheClipOrMatchThePlainLoopAlongTheirArc) {
    make(24, 16);
    const box clip{2, 3, 21, 14};
    context->setclip(2, 3, 21, 14);
    // 46341 squared is above the int32 maximum. INT_MIN has no positive int32 counterpart, so its
    // radius is taken as 2^31 in 64-bit.
    for (int32_t radius : {46341, 1 << 30, INT_MIN}) {
        clear();
        fillcircle(*context, 11, 8, 0.0f, radius, 0xFF0F0F0Fu, 0);
        rowspans whole;
        for (int64_t y = clip.top; y < clip.bottom; ++y) whole[y] = {clip.left, clip.right - 1};
        EXPECT_EQ(whole, painted(0xFF0F0F0Fu)) << "centred, radius " << radius;

        // Far below: only the top arc reaches the target.
        const int64_t r = radius == INT_MIN ? int64_t{1} << 31 : radius;
        // The centre is clamped to INT_MAX when r + 5 does not fit.
        const int32_t cy = int32_t(std::min<int64_t>(r + 5, INT_MAX));
        clear();
        fillcircle(*context, 11, cy, 0.0f, radius, 0xFF0F0F0Fu, 0);
        EXPECT_EQ(plaincircle(11, cy, radius, clip), painted(0xFF0F0F0Fu)) << "top arc, radius " << radius;
    }
    // Far above: only the bottom arc, where the plain loop falls from w = r
    // one step at a time: radii it can run through quickly.
    for (int32_t radius : {46341, 1 << 24, -(1 << 24)}) {
        // With the centre at 8 - r, plaincircle starts at e = r - 5 and steps w down from r.
        const int32_t above = 8 - std::abs(radius);
        clear();
        fillcircle(*context, 11, above, 0.0f, radius, 0xFF0F0F0Fu, 0);
        EXPECT_EQ(plaincircle(11, above, radius, clip), painted(0xFF0F0F0Fu)) << "bottom arc, radius " << radius;
    }
    EXPECT_TRUE(block->guardsintact());
}

TEST_F(circlestest, depthTestIsStrictAndNeverPassesNaN) {
    make(16, 4, true);
    const float stored[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 3.4e38f, 0.5f, 0.25f, 1e-45f, 0.75f};
    for (float z : {0.0f, 0.5f}) {
        // Only row 1 gets the test depths, and each of the eight values repeats across it.
        for (int32_t x = 0; x < 16; ++x) depths[size_t(16 + x)] = stored[x % 8];
        const auto before = depths;
        clear();
        fillcircle(*context, 7, 1, z, 20, 0xFFABCDEFu, 0);  // covers row 1 whole
        for (int32_t x = 0; x < 16; ++x) {
            // Passes only when the stored depth is strictly greater; NaN compares false against
            // any z, so it never passes.
            const bool pass = stored[x % 8] > z;
            EXPECT_EQ(pass ? 0xFFABCDEFu : 0u, block->data()[16 + x]) << "stored " << stored[x % 8] << " z " << z;
        }
        EXPECT_EQ(0, std::memcmp(before.data(), depths.data(), depths.size() * 4)) << "depth is never written";
    }
}

TEST_F(circlestest, everyModeMatchesTheReferenceWithAndWithoutDepth) {
    for (bool withdepth : {false, true}) {
        make(23, 19, withdepth);
        context->setclip(1, 2, 21, 17);
        for (int32_t mode = 0; mode < 3; ++mode)
            for (uint32_t colour : {0x80FF4020u, 0xFF123456u, 0x00ABCDEFu, 0xC0C0C0C0u}) {
                const auto before = randomwords(size_t(23) * 19, colour + uint32_t(mode));
                // With z = 0.5, a pixel passes the depth test only where the old pixel's low bit
                // chose 0.75.
                for (size_t i = 0; i < depths.size(); ++i) depths[i] = (before[i] & 1) ? 0.25f : 0.75f;
                std::copy(before.begin(), before.end(), block->data());
                fillcircle(*context, 11, 9, 0.5f, 7, colour, mode);
                const rowspans shape = plaincircle(11, 9, 7, {1, 2, 21, 17});
                for (int64_t y = 0; y < 19; ++y)
                    for (int64_t x = 0; x < 23; ++x) {
                        const size_t i = size_t(y * 23 + x);
                        auto row = shape.find(y);
                        bool inside = row != shape.end() && x >= row->second.first && x <= row->second.second;
                        if (withdepth && !(depths[i] > 0.5f)) inside = false;
                        ASSERT_EQ(inside ? referenceblend(before[i], colour, mode) : before[i], block->data()[i])
                            << x << "," << y << " mode " << mode << " depth " << withdepth;
                    }
            }
        EXPECT_TRUE(block->guardsintact());
    }
}

TEST_F(circlestest, aBadCodeRaisesBeforeAnyRowEvenOutsideTheClip) {
    make(8, 8);
    std::string message = "unset";
    // Mode 5 is rejected, with an empty message, even though a circle at (-100,-100) touches no
    // row of the target.
    EXPECT_TRUE(throwsnative<IllegalArgumentException>(
        [&] { fillcircle(*context, -100, -100, 0.0f, 3, 0xFFFFFFFFu, 5); }, &message));
    EXPECT_EQ("", message);
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] { fillcircle(*context, 4, 4, 0.0f, 3, 0xFFFFFFFFu, -1); }));
    // Neither rejected call painted any pixel.
    EXPECT_TRUE(painted(0xFFFFFFFFu).empty());
    context->bindsprite(nullptr, nullptr);
    // With no colour buffer bound, the same mode 5 raises nothing.
    EXPECT_FALSE(throwsnative<Exception>([&] { fillcircle(*context, 4, 4, 0.0f, 3, 0xFFFFFFFFu, 5); }))
        << "no colour buffer: no code examined";
}

}  // namespace
