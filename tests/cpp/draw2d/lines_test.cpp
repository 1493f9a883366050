// Lines, runs and masked lines against the worked tables and a reference that
// places each pixel of a line directly (no running position), in 64 bits.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "rastel/draw2d/lines.h"
#include "support/blendreference.h"
#include "support/maskbuilder.h"
#include "support/nativethrow.h"
#include "support/targetfixture.h"

using namespace rastel;
using maskbuilder::makemask;

namespace {

using pixelset = std::set<std::pair<int64_t, int64_t>>;

// A half-open rectangle: left and top are inside, right and bottom are not. These are the same
// corners the fixture passes to setclip, so inside() agrees with what the clip lets through.
struct box {
    int64_t left, top, right, bottom;
    bool inside(int64_t x, int64_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The pixels of the line inside `clip` (and, when `rows` is given, on those
// target rows of a masked draw), each placed from the end point: the pixel
// at step i along the major axis sits at (v0 + i × slope) >> 16 across it.
pixelset referenceline(int64_t x0, int64_t y0, int64_t x1, int64_t y1, box clip) {
    // After the swap dx + dy is never negative, so the larger of dx and dy is also the larger
    // magnitude, and the line is always stepped forward along its major axis. For 0,0 to 2,-4 the
    // walk starts at 2,-4 with dx = -2 and dy = 4.
    int64_t dx = x1 - x0, dy = y1 - y0;
    if (dx + dy < 0) {
        x0 = x1;
        y0 = y1;
        dx = -dx;
        dy = -dy;
    }
    // Ties go to the y axis: dx == dy steps by rows. A line with dx = 3, dy = -3 (sum 0, no swap)
    // is x-major, since 3 > -3.
    const bool xmajor = dx > dy;
    const int64_t major = xmajor ? dx : dy, minor = xmajor ? dy : dx;
    // The 16.16 slope rounds half up, and a zero-length line gets 0 so it places only its end
    // point. Continuing 2,-4: minor -2 over major 4 gives -32768.
    const int64_t slope = major == 0 ? 0 : int64_t(std::floor(double(minor * 65536) / double(major) + 0.5));
    // The extra 32768 is half a pixel, so the >> 16 below rounds the across position to the
    // nearest pixel instead of flooring it. Here across0 is 2 × 65536 + 32768 = 163840.
    const int64_t start = xmajor ? x0 : y0, across0 = (xmajor ? y0 : x0) * 65536 + 32768;
    // Cutting the major range to the clip first keeps the loop to at most the clip's width or
    // height, even for ends near INT_MIN and INT_MAX. The across coordinate is still checked by
    // inside() below.
    const int64_t low = std::max(start, xmajor ? clip.left : clip.top);
    const int64_t high = std::min(start + major, (xmajor ? clip.right : clip.bottom) - 1);
    pixelset pixels;
    for (int64_t along = low; along <= high; ++along) {
        // Each pixel comes from the start point, never from a running sum. Steps 0 to 4 give
        // 163840, 131072, 98304, 65536 and 32768, so x = 2, 2, 1, 1, 0 for y = -4 .. 0, the worked
        // table's third row. The arithmetic shift floors negative positions.
        const int64_t across = (across0 + (along - start) * slope) >> 16;
        const int64_t x = xmajor ? along : across, y = xmajor ? across : along;
        if (clip.inside(x, y)) pixels.insert({x, y});
    }
    return pixels;
}

// Each test draws into a 24 × 16 target laid over a guarded block, so guardsintact() can catch
// writes outside the target.
class linestest : public targetfixture {
protected:
    static constexpr int32_t width = 24, height = 16;
    guardedblock block{int64_t(width) * height};
    sprite target = over(block.data(), width, height);

    // Zeroes every pixel before binding, so painted() sees only what the next draw wrote. The
    // target is bound with no depth target, and the clip takes the box's half-open corners.
    void bind(box clip = {0, 0, width, height}) {
        std::fill_n(block.data(), width * height, 0u);
        context->bindsprite(&target, nullptr);
        context->setclip(int32_t(clip.left), int32_t(clip.top), int32_t(clip.right), int32_t(clip.bottom));
    }
    // Collects every pixel exactly equal to colour. The draws here use non-zero colours, so the
    // zeroed background never counts, while painted(0) counts the pixels still untouched.
    pixelset painted(uint32_t colour) {
        pixelset pixels;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (block.data()[y * width + x] == colour) pixels.insert({x, y});
        return pixels;
    }
};

// The worked tables, moved by (3, 5) so every pixel lies on the target.
TEST_F(linestest, workedPixelTables) {
    struct row {
        int32_t x0, y0, x1, y1;
        pixelset expected;
    };
    // Each row gives its ends and every pixel the line must light. The second row is the first
    // reversed and must give the same pixels. The others cover a steep negative slope, both
    // diagonals, a reversed horizontal, a single point and a reversed vertical.
    const row rows[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {0, 0, 2, -4, {{2, -4}, {2, -3}, {1, -2}, {1, -1}, {0, 0}}},
        {0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {5, 1, 2, 1, {{2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        {3, 3, 3, 3, {{3, 3}}},
        {2, 4, 2, 0, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}},
    };
    for (const row& r : rows) {
        bind();
        drawline(*context, r.x0 + 3, r.y0 + 5, r.x1 + 3, r.y1 + 5, 0xFF0000FFu, 0);
        pixelset expected;
        // The shift by (3, 5) brings the lowest y, -4, to row 1 and the widest x, 5, to column 8,
        // inside the 24 × 16 target and its default clip.
        for (auto [x, y] : r.expected) expected.insert({x + 3, y + 5});
        EXPECT_EQ(expected, painted(0xFF0000FFu)) << r.x0 << "," << r.y0 << " to " << r.x1 << "," << r.y1;
    }
}

// The clip (3, 2)-(20, 13) covers columns 3..19 and rows 2..12. The third argument of each run is
// its length: drawhline(-5, 4, 12) covers columns -5..6, and drawvline(10, -3, 6) covers rows
// -3..2.
TEST_F(linestest, runsCutToTheClip) {
    const box clip{3, 2, 20, 13};
    bind(clip);
    drawhline(*context, -5, 4, 12, 0xFF00FF00u, 0);   // cut on the left: 3..6
    drawhline(*context, 18, 6, 100, 0xFF00FF00u, 0);  // cut on the right: 18..19
    drawhline(*context, 5, 1, 10, 0xFF00FF00u, 0);    // row above the clip
    drawvline(*context, 10, -3, 6, 0xFF00FF00u, 0);   // cut at the top: rows 2
    drawvline(*context, 12, 11, 9, 0xFF00FF00u, 0);   // cut at the bottom: rows 11, 12
    drawvline(*context, 2, 4, 5, 0xFF00FF00u, 0);     // column left of the clip
    drawhline(*context, 8, 8, -4, 0xFF00FF00u, 0);    // negative length
    const pixelset expected{{3, 4}, {4, 4}, {5, 4}, {6, 4}, {18, 6}, {19, 6}, {10, 2}, {12, 11}, {12, 12}};
    EXPECT_EQ(expected, painted(0xFF00FF00u));
    EXPECT_TRUE(block.guardsintact());
}

// A line cut by the clip keeps the pixels of the uncut line: every line
// between points around the target, in every mode, against the reference.
TEST_F(linestest, clippedLinesMatchTheReferenceInEveryMode) {
    const box clip{3, 2, 20, 13};
    std::mt19937 random(11);
    for (int trial = 0; trial < 3000; ++trial) {
        // The ends range over x -12..37 and y -10..25, so many lines start or end outside the
        // target and the clip as well as inside them.
        const int32_t x0 = int32_t(random() % 50) - 12, y0 = int32_t(random() % 36) - 10;
        const int32_t x1 = int32_t(random() % 50) - 12, y1 = int32_t(random() % 36) - 10;
        // Modes 0, 1 and 2 take turns. The colour is a random word, passed unchanged to both the
        // draw and referenceblend.
        const int32_t mode = trial % 3;
        const uint32_t colour = random();
        // Each trial gets a different background, copied in after bind() has zeroed the block, so
        // every blend is checked against varied old pixels.
        const auto before = randomwords(size_t(width) * height, uint32_t(trial));
        bind(clip);
        std::copy(before.begin(), before.end(), block.data());
        drawline(*context, x0, y0, x1, y1, colour, mode);
        const pixelset expected = referenceline(x0, y0, x1, y1, clip);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t old = before[size_t(y) * width + x];
                // Pixels off the reference line must keep their old word, so stray writes inside
                // or outside the clip fail here as well.
                const uint32_t want = expected.count({x, y}) ? referenceblend(old, colour, mode) : old;
                ASSERT_EQ(want, block.data()[y * width + x])
                    << "pixel " << x << "," << y << " line " << x0 << "," << y0 << " to " << x1 << "," << y1;
            }
    }
    EXPECT_TRUE(block.guardsintact());
}

// Every combination, with repeats, of the six values in the four coordinates gives 1296 lines.
// Differences such as INT_MAX - INT_MIN reach 2^32 - 1, beyond 32 bits, while the reference walks
// in int64 and clips its major range first.
TEST_F(linestest, coordinatesBeyondSixteenBitsStepIn64Bits) {
    const box clip{0, 0, width, height};
    const int32_t far[] = {-40000, 40000, INT_MIN, INT_MAX, 7, -3};
    for (int32_t x0 : far)
        for (int32_t y0 : far)
            for (int32_t x1 : far)
                for (int32_t y1 : far) {
                    bind(clip);
                    drawline(*context, x0, y0, x1, y1, 0xFFFFFFFFu, 0);
                    ASSERT_EQ(referenceline(x0, y0, x1, y1, clip), painted(0xFFFFFFFFu))
                        << x0 << "," << y0 << " to " << x1 << "," << y1;
                }
    EXPECT_TRUE(block.guardsintact());
}

// When each draw examines the blend code (here an invalid 3).
TEST_F(linestest, whenAnInvalidCodeRaises) {
    // raises says whether the draw must throw IllegalArgumentException for code 3 under the clip
    // (3, 2)-(20, 13). Per the table, a run or axis-aligned line on a row or column outside the
    // clip returns without raising. A run on a clipped row that is cut to no columns still raises,
    // and so do slanted lines wholly outside.
    struct row {
        const char* what;
        std::function<void(rendercontext&)> draw;
        bool raises;
    };
    const row rows[] = {
        {"run on a row above the clip", [](rendercontext& c) { drawhline(c, 4, 1, 5, 0, 3); }, false},
        {"run on a row inside, cut to nothing", [](rendercontext& c) { drawhline(c, 30, 5, 5, 0, 3); }, true},
        {"vertical run left of the clip", [](rendercontext& c) { drawvline(c, 1, 4, 5, 0, 3); }, false},
        {"horizontal line on a row below the clip", [](rendercontext& c) { drawline(c, 0, 14, 9, 14, 0, 3); }, false},
        {"vertical line right of the clip", [](rendercontext& c) { drawline(c, 22, 0, 22, 9, 0, 3); }, false},
        {"slanted line wholly outside", [](rendercontext& c) { drawline(c, -9, -9, -2, -5, 0, 3); }, true},
        {"steep line wholly outside", [](rendercontext& c) { drawline(c, 30, 0, 31, 9, 0, 3); }, true},
    };
    for (const row& r : rows) {
        bind({3, 2, 20, 13});
        // The message starts non-empty, so the check below shows that throwsnative wrote an empty
        // message.
        std::string message = "unset";
        EXPECT_EQ(r.raises, throwsnative<IllegalArgumentException>([&] { r.draw(*context); }, &message)) << r.what;
        if (r.raises) {
            EXPECT_EQ("", message) << r.what;
        }
        // Whether it raised or not, every pixel must still be zero: nothing was drawn.
        EXPECT_TRUE(painted(0).size() == size_t(width) * height) << r.what;
    }
    // With no colour buffer bound, even a line inside the clip with code 3 raises nothing.
    context->bindsprite(nullptr, nullptr);
    EXPECT_FALSE(throwsnative<Exception>([&] { drawline(*context, 0, 0, 5, 3, 0, 3); })) << "no colour buffer";
}

// Adds a 4096-unit arena that the masks are built in.
class maskedlinestest : public linestest {
protected:
    memorymanager arena{4096};
};

// Masked lines are stepped like the rest and keep to their row's span.
TEST_F(maskedlinestest, masksLetThroughOnlyTheirSpans) {
    // Rows 4 to 9: spans with gaps, empty rows and a span left of the clip.
    const std::vector<jint> starts{0, 2, 0, -20, 0, 1}, lengths{30, 3, 0, 5, 30, 20};
    // The mask's row 0 sits on target row 4, and its spans are offset by 2 columns. Row k lets
    // through columns from 2 + starts[k] up to, but not including, that plus lengths[k]. So target
    // row 7 (k = 3) covers -18..-14, wholly left of the clip, and row 6 lets nothing through.
    const int32_t maskx = 2, masky = 4;
    auto mask = makemask(arena, 30, 6, starts, lengths);
    const box clip{3, 2, 20, 13};
    std::mt19937 random(5);
    for (int trial = 0; trial < 2000; ++trial) {
        const int32_t x0 = int32_t(random() % 40) - 8, y0 = int32_t(random() % 24) - 4;
        // Every 7th trial is vertical and every 5th is horizontal, so trials that are multiples of
        // 35 draw a single point.
        const int32_t x1 = trial % 7 == 0 ? x0 : int32_t(random() % 40) - 8;
        const int32_t y1 = trial % 5 == 0 ? y0 : int32_t(random() % 24) - 4;
        bind(clip);
        drawlinemasked(*context, x0, y0, x1, y1, 0xFF808080u, 0, *mask, maskx, masky);
        // These are the rows the mask covers, intersected with the clip: rows 4..9 here. The
        // expected pixels are the reference line cut to these rows, kept only where x lies in that
        // row's span.
        const box rows{clip.left, std::max<int64_t>(clip.top, masky), clip.right,
                       std::min<int64_t>(clip.bottom, masky + int64_t(starts.size()))};
        pixelset expected;
        for (auto [x, y] : referenceline(x0, y0, x1, y1, rows)) {
            // k is always 0..5, because the box above limits y to the mask's rows.
            const int64_t k = y - masky, s = maskx + starts[k];
            if (x >= s && x < s + lengths[k]) expected.insert({x, y});
        }
        ASSERT_EQ(expected, painted(0xFF808080u)) << x0 << "," << y0 << " to " << x1 << "," << y1;
    }
    EXPECT_TRUE(block.guardsintact());
}

TEST_F(maskedlinestest, onePointNoRowsAndShortRowLengths) {
    // Ten rows, each spanning 30 columns from 0, so the mask covers the whole target.
    auto full = makemask(arena, 30, 10, std::vector<jint>(10, 0), std::vector<jint>(10, 30));
    bind();
    drawlinemasked(*context, 6, 7, 6, 7, 0xFF010203u, 0, *full, 0, 0);
    EXPECT_EQ(pixelset({{6, 7}}), painted(0xFF010203u)) << "a one-point line is its pixel";

    auto none = makemask(arena, 30, 10, std::nullopt, std::vector<jint>(10, 30));
    bind();
    drawlinemasked(*context, 0, 0, 20, 10, 0xFF010203u, 0, *none, 0, 0);
    EXPECT_TRUE(painted(0xFF010203u).empty()) << "a mask without rows draws nothing";

    // Ten row starts but two lengths: rows past the second let nothing through.
    auto shortlengths = makemask(arena, 30, 10, std::vector<jint>(10, 0), std::vector<jint>{30, 30});
    bind();
    drawlinemasked(*context, 5, 0, 5, 9, 0xFF010203u, 0, *shortlengths, 0, 0);
    EXPECT_EQ(pixelset({{5, 0}, {5, 1}}), painted(0xFF010203u));

    std::string message = "unset";
    EXPECT_TRUE(throwsnative<IllegalArgumentException>(
        [&] { drawlinemasked(*context, 0, 0, 3, 1, 0, 7, *none, 0, 0); }, &message))
        << "the code is examined even with no rows";
}

}  // namespace
