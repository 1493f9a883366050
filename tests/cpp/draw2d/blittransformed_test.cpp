// Transformed blits against a brute-force reference: the same set-up in the
// same float order, then every pixel of the clipped box mapped with 64-bit
// u and v, drawn when both lie inside the sprite.
#include <cmath>

#include "rastel/canvas/sprite.h"
#include "rastel/draw2d/blittransformed.h"
#include "support/maskbuilder.h"
#include "support/spritereference.h"
#include "support/targetfixture.h"

using namespace rastel;

namespace {

// Truncates toward zero, as the SSE conversion does, so -0.5 gives 0 and 9.9 gives 9; the callers
// run fits first wherever a value could leave the 32-bit range.
int64_t t32(float x) { return _mm_cvttss_si32(_mm_set_ss(x)); }
// Rejects NaN, infinities and anything a 32-bit truncation cannot hold; 2147483648.0f is excluded
// because it is one above the largest int32.
bool fits(float x) { return std::isfinite(x) && x >= -2147483648.0f && x < 2147483648.0f; }

// Right and bottom are exclusive: a box of {0, 0, width, height} covers the whole target.
struct clipbox {
    int32_t left, top, right, bottom;
};

// Writes into target in place, so target must already hold the old pixels. Set-up runs in this
// order: trims, corners, clipped bounding box, inverse edge matrix in 1/4096-texel steps, start
// offsets. Any non-finite, collinear or out-of-range intermediate returns without drawing.
void referencetransformed(std::vector<uint32_t>& target, int32_t width, clipbox clip, const sprite& s,
                          const transformrecord& r, int op, int mode) {
    const int64_t W = s.width, H = s.height;
    if (W <= 0 || H <= 0) return;
    float x0 = r.x0, x1 = r.x1, x2 = r.x2, y0 = r.y0, y1 = r.y1, y2 = r.y2;
    // The corners in the record span the full frame, which is the stored pixels plus the trims on
    // each side.
    const int64_t fw = int64_t(s.offsetx) + W + s.padright, fh = int64_t(s.offsety) + H + s.padbottom;
    // With trims, the corners are moved onto the stored pixels. Example, 4 x 4 with one-pixel
    // trims at (10,10),(16,10),(10,16): ax = by = 1, which gives (11,11),(15,11),(11,15).
    if (fw != W || fh != H) {
        // ax, ay is the screen step per frame column and bx, by the step per frame row; a frame
        // size of 0 gives infinite steps, which the finite check below rejects.
        const float ax = (r.x1 - r.x0) / float(fw), ay = (r.y1 - r.y0) / float(fw);
        const float bx = (r.x2 - r.x0) / float(fh), by = (r.y2 - r.y0) / float(fh);
        x0 = (float(s.offsetx) * ax + float(s.offsety) * bx) + r.x0;
        y0 = (float(s.offsetx) * ay + float(s.offsety) * by) + r.y0;
        x1 = (float(s.offsety) * bx - float(s.padright) * ax) + r.x1;
        y1 = (float(s.offsety) * by - float(s.padright) * ay) + r.y1;
        x2 = (float(s.offsetx) * ax - float(s.padbottom) * bx) + r.x2;
        y2 = (float(s.offsetx) * ay - float(s.padbottom) * by) + r.y2;
    }
    // NaN or infinite corners, given or derived from the trims, draw nothing.
    for (float v : {x0, x1, x2, y0, y1, y2})
        if (!std::isfinite(v)) return;
    // The fourth corner completes the parallelogram opposite the first corner.
    const float x3 = (x1 - x0) + x2, y3 = (y2 - y0) + y1;
    float minx = std::max(std::min({x0, x1, x2, x3}), float(clip.left)), maxx = std::min(std::max({x0, x1, x2, x3}), float(clip.right));
    float miny = std::max(std::min({y0, y1, y2, y3}), float(clip.top)), maxy = std::min(std::max({y0, y1, y2, y3}), float(clip.bottom));
    // A box cut to zero width or height by the clip, or lying wholly outside it, draws nothing.
    if (minx - maxx >= 0 || miny - maxy >= 0) return;
    // The counts truncate the box's extent rather than its end. Example, y from 10.5 to 20.4: row0
    // = 10 and rows = t32(9.9) = 9, so rows 10 to 18 are drawn; 10.1 to 10.9 gives t32(0.8) = 0
    // rows.
    const int64_t cols = t32(maxx - minx), rows = t32(maxy - miny), row0 = t32(miny), col0 = t32(minx);
    // det is the cross product of the two edges and is zero for collinear corners.
    const float ex1 = x1 - x0, ey1 = y1 - y0, ex2 = x2 - x0, ey2 = y2 - y0, det = ey2 * ex1 - ex2 * ey1;
    if (det == 0 || !std::isfinite(det)) return;
    const float inv = 1 / det, ninv = -inv;
    // The inverse of the edge matrix, scaled by sprite size and 4096 per texel: dudx, dvdx, dudy,
    // dvdy. Example, 6 x 4 on (10,5),(16,5),(10,9): det = 24 and dudx = 24 / 24 x 4096 = 4096, one
    // texel per pixel.
    const float st[4] = {inv * float(W) * ey2 * 4096, ninv * float(H) * ey1 * 4096, ninv * float(W) * ex2 * 4096, float(H) * inv * ex1 * 4096};
    const float sumx = ((x3 + x2) + x1) + x0, sumy = ((y3 + y2) + y1) + y0;
    // The distance, in sixteenths of a pixel, from the centre of the box's first pixel to the
    // parallelogram's centre (a quarter of the corner sum).
    const float fxf = (minx * 16 + 8) - (sumx * 0.25f) * 16, fyf = (miny * 16 + 8) - (sumy * 0.25f) * 16;
    // Enormous steps from tiny parallelograms, and far-off start offsets, are refused here before
    // truncation.
    for (float v : {st[0], st[1], st[2], st[3], fxf, fyf})
        if (!fits(v)) return;
    const int64_t dudx = t32(st[0]), dvdx = t32(st[1]), dudy = t32(st[2]), dvdy = t32(st[3]), fx = t32(fxf), fy = t32(fyf);
    // The offsets in sixteenths times the steps, shifted by 4, give u relative to the centre; 2048
    // x (W & ~1) then puts the centre at W / 2 texels for an even W and at (W - 1) / 2 for an odd
    // one.
    const int64_t ustart = ((fy * dudy) >> 4) + 2048 * (W & ~1) + ((fx * dudx) >> 4);
    const int64_t vstart = ((fy * dvdy) >> 4) + 2048 * (H & ~1) + ((fx * dvdx) >> 4);
    for (int64_t rr = 0; rr < rows; ++rr)
        for (int64_t i = 0; i < cols; ++i) {
            const int64_t u = ustart + rr * dudy + i * dudx, v = vstart + rr * dvdy + i * dvdx;
            // Only pixels whose u and v both fall inside the sprite are drawn, so the
            // parallelogram's edges cut the box.
            if (u < 0 || u >= W * 4096 || v < 0 || v >= H * 4096) continue;
            // The index is formed in 64-bit integers, so large targets keep exact row starts.
            uint32_t& d = target[size_t((row0 + rr) * width + col0 + i)];
            d = spriteref::pixel(op, mode, s.pixels[(v >> 12) * W + (u >> 12)], d, r.colour, false);
        }
}

}  // namespace

// Each test draws into a guarded block and checks afterwards that the guard words around it are
// unchanged.
class TransformedTest : public targetfixture {
protected:
    static constexpr int32_t width = 41, height = 29;
    guardedblock block{int64_t(width) * height};
    sprite target = over(block.data(), width, height);
    void SetUp() override {
        targetfixture::SetUp();
        context->bindsprite(&target, nullptr);
    }
    // Copies the width x height words after the leading guard words, leaving the guards out.
    std::vector<uint32_t> pixels() const { return {block.block + guardwords, block.block + guardwords + width * height}; }
    // Copies words.size() words, so callers pass exactly width x height words.
    void fill(const std::vector<uint32_t>& words) { std::memcpy(block.data(), words.data(), words.size() * 4); }

    // Draws image over random old pixels through the member of op and mode,
    // clipped, and compares the target with the brute-force reference.
    void drawmatchesreference(std::mt19937& random, const sprite& image, const transformrecord& record,
                              const clipbox& clip, int op, int mode, int round) {
        // The draw and the reference start from the same random old pixels.
        std::vector<uint32_t> expected = randomwords(size_t(width) * height, random());
        fill(expected);
        // The draw reads the clip from the context, and the reference is given the same box.
        context->setclip(clip.left, clip.top, clip.right, clip.bottom);
        // The chosen function depends on op and mode; for an op outside 0 to 4 it is null, as the
        // end of the first test checks.
        chooseblitspritetransformed(op, mode)(image, record);
        referencetransformed(expected, width, clip, image, record, op, mode);
        ASSERT_EQ(expected, pixels()) << "op " << op << " blend " << mode << " round " << round;
        ASSERT_TRUE(block.guardsintact());
    }
};

TEST_F(TransformedTest, EveryMemberMatchesTheBruteForceReference) {
    std::mt19937 random(4242);
    // Draws from 10000 evenly spaced values in [lo, hi).
    auto real = [&](float lo, float hi) { return lo + (hi - lo) * float(random() % 10000) / 10000.0f; };
    // Both ends are included.
    auto between = [&](int lo, int hi) { return int(random() % uint32_t(hi - lo + 1)) + lo; };
    // Even rounds use the whole target and odd rounds an inner clip.
    const clipbox clips[] = {{0, 0, width, height}, {5, 4, 33, 22}};
    for (int op = 0; op < 5; ++op)
        for (int mode = 0; mode < 3; ++mode)
            for (int round = 0; round < 80; ++round) {
                const int32_t w = between(1, 9), h = between(1, 9);
                std::vector<uint32_t> stored = randomwords(size_t(w) * h, random());  // exactly the pixels
                // One round in three gives each side a random trim of 0 to 2 pixels.
                const bool trims = round % 3 == 0;
                sprite image{trims ? between(0, 2) : 0, trims ? between(0, 2) : 0, trims ? between(0, 2) : 0,
                             trims ? between(0, 2) : 0, w, h, w, stored.data()};
                // Random parallelograms, with axis-aligned, mirrored and sheared cases among them.
                const float cx = real(-10, 50), cy = real(-10, 40);
                float ux = real(-25, 25), uy = real(-25, 25), vx = real(-25, 25), vy = real(-25, 25);
                // Rounds 0, 1 and 2 of each five zero some edge components; the rest keep all four
                // random.
                switch (round % 5) {
                case 0: uy = 0; vx = 0; break;       // axis aligned (zero steps)
                case 1: uy = 0; break;               // horizontal top edge
                case 2: vy = 0; break;               // horizontal left edge
                default: break;
                }
                // The colour is random, so colour ops that use it are exercised too.
                const transformrecord record{cx, cx + ux, cx + vx, cy, cy + uy, cy + vy, uint32_t(random()), nullptr, 0, 0};
                ASSERT_NO_FATAL_FAILURE(drawmatchesreference(random, image, record, clips[round % 2], op, mode, round));
            }
    // Op 5 is past the last op and yields no function.
    EXPECT_EQ(nullptr, chooseblitspritetransformed(5, 0));
}

TEST_F(TransformedTest, UnscaledUnturnedRowsMatchTheReferenceInEveryMember) {
    // Power-of-two sizes make the steps exactly one texel: the rows read
    // texels side by side. Whole and half-pixel corners, clipped and not.
    std::mt19937 random(4343);
    const clipbox clips[] = {{0, 0, width, height}, {5, 4, 33, 22}};
    for (int op = 0; op < 5; ++op)
        for (int mode = 0; mode < 3; ++mode)
            for (int round = 0; round < 4; ++round) {
                // Both sizes make det a power of two, so 1 / det is exact and every step is
                // exactly 4096.
                const int32_t w = round % 2 == 0 ? 16 : 32, h = round % 2 == 0 ? 8 : 4;
                std::vector<uint32_t> stored = randomwords(size_t(w) * h, random());
                const sprite image{0, 0, 0, 0, w, h, w, stored.data()};
                // Rounds 2 and 3 put the corners on half pixels.
                const float x = round < 2 ? 3.0f : 2.5f, y = round < 2 ? 6.0f : 5.5f;
                const transformrecord record{x, x + float(w), x, y, y, y + float(h), uint32_t(random()), nullptr, 0, 0};
                ASSERT_NO_FATAL_FAILURE(drawmatchesreference(random, image, record, clips[round % 2], op, mode, round));
            }
}

TEST_F(TransformedTest, WorkedExamples) {
    // Clears the whole target and draws with op 1, mode 0, colour 0 and no mask.
    auto draw = [&](const sprite& s, float x0, float y0, float x1, float y1, float x2, float y2) {
        std::fill(block.data(), block.data() + width * height, 0u);
        chooseblitspritetransformed(1, 0)(s, transformrecord{x0, x1, x2, y0, y1, y2, 0, nullptr, 0, 0});
    };
    auto at = [&](int x, int y) { return block.data()[y * width + x]; };
    std::vector<uint32_t> texels(49 * 49);
    // Every texel is opaque and non-zero, so any drawn pixel differs from the cleared 0.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | uint32_t(i + 1);
    // Even sizes reproduce the image; the mirror takes texel W - 1 - i.
    sprite even{0, 0, 0, 0, 6, 4, 6, texels.data()};
    draw(even, 10, 5, 16, 5, 10, 9);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 6; ++i) EXPECT_EQ(texels[size_t(j * 6 + i)], at(10 + i, 5 + j)) << i << "," << j;
    // Swapping the left and right corners reverses u, so column i reads texel 5 - i.
    draw(even, 16, 5, 10, 5, 16, 9);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 6; ++i) EXPECT_EQ(texels[size_t(j * 6 + 5 - i)], at(10 + i, 5 + j)) << i << "," << j;
    // 5 x 5: texels 0, 1, 2, 2, 3 along each row and column.
    sprite five{0, 0, 0, 0, 5, 5, 5, texels.data()};
    draw(five, 3, 3, 8, 3, 3, 8);
    const int expect5[] = {0, 1, 2, 2, 3};
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) EXPECT_EQ(texels[size_t(expect5[j] * 5 + expect5[i])], at(3 + i, 3 + j));
    // 49 x 49 is exact (clipped to the target).
    sprite big{0, 0, 0, 0, 49, 49, 49, texels.data()};
    // The image is larger than the 41 x 29 target, so only its top-left part lands; the texel
    // index uses the image's row length of 49.
    draw(big, 0, 0, 49, 0, 0, 49);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) ASSERT_EQ(texels[size_t(j * 49 + i)], at(i, j));
    // One-pixel trims on a 4 x 4 image at (10,10),(16,10),(10,16) fill 11 to 14.
    sprite trimmed{1, 1, 1, 1, 4, 4, 4, texels.data()};
    // From the trim trace: the stored corners (11,11),(15,11),(11,15) cover pixels 11 to 14 in
    // each direction.
    draw(trimmed, 10, 10, 16, 10, 10, 16);
    for (int y = 9; y < 17; ++y)
        for (int x = 9; x < 17; ++x) {
            const bool inside = x >= 11 && x <= 14 && y >= 11 && y <= 14;
            EXPECT_EQ(inside ? texels[size_t((y - 11) * 4 + x - 11)] : 0u, at(x, y)) << x << "," << y;
        }
    // A fractional left edge draws columns 10 to 13.
    sprite four{0, 0, 0, 0, 4, 4, 4, texels.data()};
    // col0 = t32(10.5) = 10 and cols = t32(4.0) = 4, giving columns 10 to 13.
    draw(four, 10.5f, 10, 14.5f, 10, 10.5f, 14);
    for (int x = 9; x < 15; ++x) EXPECT_EQ(x >= 10 && x <= 13 ? texels[size_t(x - 10)] : 0u, at(x, 10)) << x;
    // A box from y = 10.5 to 20.4 draws rows 10 to 18; less than a pixel tall draws nothing.
    draw(four, 2, 10.5f, 6, 10.5f, 2, 20.4f);
    for (int y = 8; y < 22; ++y) EXPECT_EQ(y >= 10 && y <= 18, at(3, y) != 0u) << y;
    draw(four, 2, 10.1f, 6, 10.1f, 2, 10.9f);
    // Zero rows means no pixel anywhere is written.
    EXPECT_EQ(0, std::count_if(block.data(), block.data() + width * height, [](uint32_t p) { return p != 0; }));
}

TEST_F(TransformedTest, DegenerateInputEndsAndWritesNothingOutside) {
    // Every texel is white, so any stray write would be visible.
    std::vector<uint32_t> stored(4, 0xFFFFFFFFu);
    sprite two{0, 0, 0, 0, 2, 2, 2, stored.data()};
    sprite empty{0, 0, 0, 0, 0, 2, 0, stored.data()};
    sprite zeroframe{-2, 0, 0, 0, 2, 2, 2, stored.data()};  // full width 0
    const float inf = INFINITY, nan = NAN;
    const struct { const sprite* s; transformrecord r; } cases[] = {
        {&two, {0, 10, 20, 0, 10, 20, 0, nullptr, 0, 0}},           // collinear
        {&two, {nan, 10, 0, 0, 0, 10, 0, nullptr, 0, 0}},
        {&two, {0, inf, 0, 0, 0, 10, 0, nullptr, 0, 0}},
        {&zeroframe, {0, 10, 0, 0, 0, 10, 0, nullptr, 0, 0}},
        {&empty, {0, 10, 0, 0, 0, 10, 0, nullptr, 0, 0}},
        {&two, {0, 1e-6f, 0, 0, 0, 1e-6f, 0, nullptr, 0, 0}},       // steps far beyond 2^31
        {&two, {-1e9f, 1e9f, -1e9f, -1e9f, -1e9f, 1e9f, 0, nullptr, 0, 0}},  // enlargement: start products
    };
    // Only pixels outside the clip and the guard words are checked; inside the clip, any outcome
    // is accepted.
    for (const auto& c : cases) {
        const std::vector<uint32_t> before = randomwords(size_t(width) * height, 3);
        fill(before);
        context->setclip(3, 3, 30, 20);
        chooseblitspritetransformed(1, 0)(*c.s, c.r);
        const std::vector<uint32_t> after = pixels();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x < 3 || x >= 30 || y < 3 || y >= 20) {
                    ASSERT_EQ(before[y * width + x], after[y * width + x]);
                }
        EXPECT_TRUE(block.guardsintact());
    }
}


TEST_F(TransformedTest, MaskedDrawsKeepToTheSpansAndStopAtTheMasksEnd) {
    memorymanager manager(1 << 16);
    std::vector<uint32_t> stored = randomwords(7 * 5, 8);
    sprite image{0, 0, 0, 0, 7, 5, 7, stored.data()};
    const transformrecord corners{4.3f, 20.1f, 7.0f, 3.2f, 6.0f, 17.5f, 0, nullptr, 0, 0};
    const std::vector<uint32_t> before = randomwords(size_t(width) * height, 9);
    for (int mode : {0, 1}) {
        // A full mask equals the unmasked plain draw.
        auto full = maskbuilder::makemask(manager, 40, 28, std::vector<jint>(28, 0), std::vector<jint>(28, 40));
        transformrecord record = corners;
        record.mask = full.get();
        fill(before);
        (mode == 0 ? blitspritetransformedmasked<colourop::plain, blendmode::copy>
                   : blitspritetransformedmasked<colourop::plain, blendmode::alphablend>)(image, record);
        std::vector<uint32_t> expected = before;
        referencetransformed(expected, width, {0, 0, width, height}, image, corners, 1, mode);
        EXPECT_EQ(expected, pixels());
        // Rows 5..9 of the target (mask rows 0..4, arrays of 3 entries) with spans from column 8 to 13.
        auto part = maskbuilder::makemask(manager, 40, 5, {2, -10, 7}, {6, 30, 0});
        record.mask = part.get();
        record.maskx = 6;
        record.masky = 5;
        fill(before);
        (mode == 0 ? blitspritetransformedmasked<colourop::plain, blendmode::copy>
                   : blitspritetransformedmasked<colourop::plain, blendmode::alphablend>)(image, record);
        std::vector<uint32_t> all = before;
        referencetransformed(all, width, {0, 0, width, height}, image, corners, 1, mode);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool through = (y == 5 && x >= 8 && x < 14) || (y == 6 && x >= -4 && x < 26);
                ASSERT_EQ(through ? all[y * width + x] : before[y * width + x], pixels()[y * width + x]) << x << "," << y;
            }
    }
}

// Past 2^24 pixels the float sum row0 x width + minx rounds: 4096 x 4096 + 1.0
// is 2^24 + 1, which rounds to 2^24 and would start the row at column 0,
// outside a clip whose left edge is column 1.
TEST(TransformedBigTarget, RowStartIsAnIntegerIndex) {
    constexpr int32_t w = 4096, h = 4100;
    guardedblock block(int64_t(w) * h);
    // The context lives in 16-byte-aligned storage built with placement new, so it has to be
    // destroyed by hand and then freed, in that order, at the end.
    void* storage = platform::alignedalloc(sizeof(rendercontext), 16);
    rendercontext* context = new (storage) rendercontext(nullptr, nullptr, nullptr);
    currentcontext = context;
    sprite target{0, 0, 0, 0, w, h, w, block.data()};
    context->bindsprite(&target, nullptr);
    // The clip starts at column 1, so column 0 of every row has to stay 0.
    context->setclip(1, 0, w, h);
    std::fill(block.data(), block.data() + int64_t(w) * h, 0u);
    std::vector<uint32_t> stored{0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
    sprite image{0, 0, 0, 0, 2, 2, 2, stored.data()};
    // A 2 x 2 image on x 1 to 3, y 4096 to 4098: each row starts at index 4096 x 4096 + 1, beyond
    // 2^24.
    chooseblitspritetransformed(1, 0)(image, transformrecord{1.0f, 3.0f, 1.0f, 4096.0f, 4096.0f, 4098.0f, 0, nullptr, 0, 0});
    // Column 0 stays clear and columns 1 and 2 take the image's two texels for that row.
    for (int64_t y = 4096; y < 4098; ++y) {
        EXPECT_EQ(0u, block.data()[y * w]) << y;
        EXPECT_EQ(stored[size_t((y - 4096) * 2)], block.data()[y * w + 1]) << y;
        EXPECT_EQ(stored[size_t((y - 4096) * 2 + 1)], block.data()[y * w + 2]) << y;
    }
    EXPECT_TRUE(block.guardsintact());
    // Unbinds before the context is destroyed.
    context->bindcanvas(nullptr);
    context->~rendercontext();
    platform::alignedfree(context);
}
