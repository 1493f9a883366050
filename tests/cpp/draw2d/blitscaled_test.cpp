// Scaled and depth-tested scaled blits against a reference that does the
// same single-precision operations in the same order, pixel by pixel.
#include <cmath>

#include "rastel/canvas/sprite.h"
#include "rastel/draw2d/blitscaled.h"
#include "rastel/draw2d/blitsprite.h"
#include "support/spritereference.h"
#include "support/targetfixture.h"

using namespace rastel;

namespace {

// Truncates toward zero with the processor's conversion, so NaN and anything outside the int32
// range come back as INT32_MIN rather than saturating.
int32_t trunc32(float x) { return _mm_cvttss_si32(_mm_set_ss(x)); }
// The offset is widened as unsigned, so a negative one such as INT32_MIN from trunc32 becomes a
// sum of more than two billion and the min holds it at last; with start 2, offset -1 and last 6
// the result is 6, never a column before start or past the stored pixels.
int64_t index(int64_t start, int32_t offset, int64_t last) { return std::min<int64_t>(start + uint32_t(offset), last); }

// Left and top are the first covered pixel, right and bottom one past the last, as the column and
// row counts below use them.
struct clipbox {
    int32_t left, top, right, bottom;
};

// The frame mapping, clipping and walk, with the source index held to the
// stored pixels. depth: test against it (never written).
void referencescaled(std::vector<uint32_t>& target, const std::vector<float>* depth, int32_t width, clipbox clip,
                     const sprite& image, const blitrecord& r, int op, int mode) {
    // Sizes are taken to 64 bits so a trim near INT32_MAX added to the stored size cannot wrap.
    const int64_t sw = image.width, sh = image.height;
    // The full frame is the stored pixels plus both trims on each axis; it is what the drawn width
    // and height stretch over.
    const int64_t fw = int64_t(image.offsetx) + image.padright + sw, fh = int64_t(image.offsety) + image.padbottom + sh;
    // No stored pixels, or a frame of zero or less, draws nothing, which also keeps the divisions
    // below off a zero frame.
    if (sw <= 0 || sh <= 0 || fw <= 0 || fh <= 0) return;
    // Worked: offsetx 10, width 20 and padright 10 give fw 40; drawn 20 wide, sx is 0.5, ox and pr
    // are 5 each, dw is 10, stepx is 2, and at r.x 3 the pixels land on 8 to 17 reading columns 0,
    // 2, .., 18.
    const float sx = float(r.width) / float(fw), sy = float(r.height) / float(fh);
    const int64_t ox = trunc32(float(image.offsetx) * sx), pr = trunc32(float(image.padright) * sx);
    const int64_t oy = trunc32(float(image.offsety) * sy), pb = trunc32(float(image.padbottom) * sy);
    // Each trim is truncated on its own, so the drawn size is what the scaled trims leave, not the
    // stored size times the scale.
    const int64_t dw = r.width - (ox + pr), dh = r.height - (oy + pb);
    // Trims that take up the whole rectangle leave nothing to draw.
    if (dw <= 0 || dh <= 0) return;
    // Each step is the reciprocal of a drawn-to-stored ratio, in this order in single precision,
    // because the truncated source index depends on exactly how each step rounds.
    const float ratio = float(dw) / float(sw), stepx = 1.0f / ratio, stepy = 1.0f / (float(dh) / float(sh));
    const int64_t dx = r.x + ox, dy = r.y + oy;
    // The first drawn pixel is the later of the rectangle's corner and the clip's.
    const int64_t x0 = std::max<int64_t>(dx, clip.left), y0 = std::max<int64_t>(dy, clip.top);
    // Source column of the first visible pixel: the columns clipped off the left times stepx,
    // truncated and clamped to the last stored column; 0 when nothing is clipped.
    const int64_t srcx0 = index(0, trunc32(float(std::max<int64_t>(clip.left - dx, 0)) * stepx), sw - 1);
    const int64_t srcy0 = index(0, trunc32(float(std::max<int64_t>(clip.top - dy, 0)) * stepy), sh - 1);
    // Counts are limited by both the drawn rectangle and the clip; a rectangle wholly outside
    // gives zero or a negative count and the loops below do not run.
    const int64_t cols = std::min<int64_t>(dx + dw - x0, clip.right - x0), rows = std::min<int64_t>(dy + dh - y0, clip.bottom - y0);
    float accy = 0.0f;
    // The row position accumulates stepy once per row instead of multiplying, so its rounding
    // drift builds up row by row, and the clamp in index keeps a drifted row inside the stored
    // rows.
    for (int64_t row = 0; row < rows; ++row, accy += stepy) {
        const uint32_t* source = image.pixels + index(srcy0, trunc32(accy), sh - 1) * image.stride;
        const int64_t base = (y0 + row) * width + x0;
        // Each lane starts at its place in the group times stepx and advances by four steps per
        // group, accumulated rather than multiplied; lanes advance even where nothing is drawn.
        float lanes[4] = {0.0f * stepx, 1.0f * stepx, 2.0f * stepx, 3.0f * stepx};
        const float groupstep = 4.0f * stepx;
        int64_t i = 0;
        // Whole groups of four: every lane's depth test runs before any pixel of the group is
        // written.
        for (; i + 4 <= cols; i += 4) {
            bool pass[4], any = false;
            for (int l = 0; l < 4; ++l) {
                // A lane passes when r.z <= stored depth; a NaN on either side fails the
                // comparison, so that grouped pixel is skipped.
                pass[l] = depth == nullptr || r.z <= (*depth)[size_t(base + i + l)];
                any = any || pass[l];
            }
            for (int l = 0; l < 4; ++l) {
                if (any && pass[l]) {
                    uint32_t& d = target[size_t(base + i + l)];
                    // The true flag selects the grouped pixel arithmetic.
                    d = spriteref::pixel(op, mode, source[index(srcx0, trunc32(lanes[l]), sw - 1)], d, r.colour, true);
                }
                lanes[l] += groupstep;
            }
        }
        // The cols % 4 tail pixels go one by one with the single-pixel arithmetic; here a pixel is
        // skipped only when r.z > stored depth, so a NaN z or NaN stored depth draws, unlike in
        // the groups.
        for (; i < cols; ++i) {
            if (depth != nullptr && r.z > (*depth)[size_t(base + i)]) continue;
            // The tail position is computed afresh from i, not from the lanes; plain depth-tested
            // members divide by ratio while the rest multiply by stepx, and the two can truncate
            // to different columns.
            const float position = depth != nullptr && op == spriteref::plain ? float(i) / ratio : float(i) * stepx;
            uint32_t& d = target[size_t(base + i)];
            d = spriteref::pixel(op, mode, source[index(srcx0, trunc32(position), sw - 1)], d, r.colour, false);
        }
    }
}

}  // namespace

// A 37 x 23 target with a depth buffer, both inside guard bands.
class ScaledTest : public targetfixture {
protected:
    static constexpr int32_t width = 37, height = 23;
    // Colour and depth buffers share one word count; the depth floats live in the same four-byte
    // words.
    guardedblock block{int64_t(width) * height}, depthblock{int64_t(width) * height};
    sprite target = over(block.data(), width, height);
    depthtarget depth{width, height, reinterpret_cast<float*>(depthblock.data())};

    void SetUp() override {
        targetfixture::SetUp();
        // Binding both buffers gives the depth-tested family depthblock to compare against.
        context->bindsprite(&target, &depth);
    }
    // Copies the target's words from just past the leading guard band, so the guards themselves
    // are never compared.
    std::vector<uint32_t> pixels() const { return {block.block + guardwords, block.block + guardwords + width * height}; }
    std::vector<float> depths() const {
        const float* d = reinterpret_cast<const float*>(depthblock.block + guardwords);
        return {d, d + width * height};
    }
    // Writes words.size() * 4 bytes from the target's start; callers pass exactly width * height
    // words.
    void fill(const std::vector<uint32_t>& words) { std::memcpy(block.data(), words.data(), words.size() * 4); }
};

TEST_F(ScaledTest, EveryMemberOfBothFamiliesMatchesTheReference) {
    std::mt19937 random(77);
    // An integer in the closed range [lo, hi].
    auto between = [&](int lo, int hi) { return int(random() % uint32_t(hi - lo + 1)) + lo; };
    // The whole target, and an inner box that cuts every edge.
    const clipbox clips[] = {{0, 0, width, height}, {4, 3, 31, 19}};
    // Used both as the blit's z and as stored depths: a near-maximal float, equal and neighbouring
    // values, and NaN; 5.0 appears twice so equal depths come up more often.
    const float specials[] = {3.4e38f, 5.0f, 5.0f, 4.0f, 6.0f, NAN};
    for (bool withdepth : {false, true})
        for (int op = 0; op < 5; ++op)
            for (int mode = 0; mode < 3; ++mode) {
                // Each of the 5 colour ops and 3 blend modes, in the plain and the depth-tested
                // family.
                spritedraw draw = withdepth ? chooseblitspritescaleddepth(op, mode) : chooseblitspritescaled(op, mode);
                ASSERT_NE(nullptr, draw);
                for (int round = 0; round < 60; ++round) {
                    const int32_t w = between(1, 9), h = between(1, 6), stride = w + between(0, 2);
                    // A block of stride * (h - 1) + w words ends at the last stored pixel, so any
                    // read past it leaves the vector.
                    std::vector<uint32_t> stored = randomwords(size_t(stride) * (h - 1) + w, random());  // exactly the pixels
                    sprite image{between(0, 3), between(0, 3), between(0, 3), between(0, 3), w, h, stride, stored.data()};
                    // The full frame; the drawn size is k / 3 of it for k in 1 to 9, at least 1,
                    // so fw 4 with k 1 gives 1.
                    const int64_t fw = image.offsetx + image.padright + w, fh = image.offsety + image.padbottom + h;
                    // Scale factors from 1/3 to 3 in both directions.
                    const int32_t rw = int32_t(std::max<int64_t>(1, fw * between(1, 9) / 3)), rh = int32_t(std::max<int64_t>(1, fh * between(1, 9) / 3));
                    const clipbox clip = clips[round % 2];
                    // Positions from one drawn width left of the target to its right edge put
                    // rectangles partly and wholly outside; z cycles through specials with the
                    // round.
                    const blitrecord record{between(-rw, width), between(-rh, height), specials[round % 6],
                                            uint32_t(random()), rw, rh};
                    // expected starts as the same random words the target gets, so the reference
                    // applies its pixels on top of identical contents.
                    std::vector<uint32_t> expected = randomwords(size_t(width) * height, random());
                    fill(expected);
                    std::vector<float> stored_depth(size_t(width) * height);
                    for (auto& d : stored_depth) d = specials[random() % 6];
                    std::memcpy(depthblock.data(), stored_depth.data(), stored_depth.size() * 4);
                    context->setclip(clip.left, clip.top, clip.right, clip.bottom);
                    draw(image, record);
                    // The reference gets no depth for the plain family, so it tests nothing there.
                    referencescaled(expected, withdepth ? &stored_depth : nullptr, width, clip, image, record, op, mode);
                    ASSERT_EQ(expected, pixels()) << withdepth << " op " << op << " blend " << mode << " round " << round;
                    // Neither family may write the depth buffer.
                    ASSERT_EQ(0, std::memcmp(stored_depth.data(), depthblock.data(), stored_depth.size() * 4));
                    ASSERT_TRUE(block.guardsintact() && depthblock.guardsintact());
                }
            }
    // Op 5 and blend mode 3 are out of range and have no member.
    EXPECT_EQ(nullptr, chooseblitspritescaled(5, 0));
    EXPECT_EQ(nullptr, chooseblitspritescaleddepth(0, 3));
}

TEST_F(ScaledTest, WorkedExamples) {
    std::vector<uint32_t> stored(20 * 3);
    // Each stored pixel is opaque, distinct and nonzero, so it stands out against a cleared
    // target.
    for (size_t i = 0; i < stored.size(); ++i) stored[i] = 0xFF000000u | uint32_t(i + 1);
    auto row = [&](int y) { return std::vector<uint32_t>(block.data() + y * width, block.data() + (y + 1) * width); };
    auto clear = [&] { std::fill(block.data(), block.data() + width * height, 0u); };
    spritedraw plaincopy = chooseblitspritescaled(1, 0);
    // Trims scale with the frame: offsetx 10, width 20, padright 10 drawn 20 wide puts the pixels on x + 5 .. x + 14.
    clear();
    sprite trimmed{10, 0, 10, 0, 20, 1, 20, stored.data()};
    plaincopy(trimmed, blitrecord{3, 0, 0.0f, 0, 20, 1});
    // Column 8 onward reads stored[2 * (x - 8)]: a step of 2 passes over every other stored pixel.
    for (int x = 0; x < width; ++x) EXPECT_EQ(x >= 8 && x < 18 ? stored[size_t(2 * (x - 8))] : 0u, row(0)[x]) << x;
    // 2 columns drawn as 5 read 0, 0, 0, 1, 1.
    clear();
    sprite two{0, 0, 0, 0, 2, 1, 2, stored.data()};
    // Worked: ratio 2.5 gives stepx 0.4; the group reads the truncations of 0, 0.4, 0.8 and 1.2,
    // and the tail pixel i = 4 reads 1.6, hence 0, 0, 0, 1, 1 and an untouched sixth pixel.
    plaincopy(two, blitrecord{0, 0, 0.0f, 0, 5, 1});
    EXPECT_EQ((std::vector<uint32_t>{stored[0], stored[0], stored[0], stored[1], stored[1], 0}), std::vector<uint32_t>(block.data(), block.data() + 6));
    // At its frame size it equals the unscaled blit.
    sprite framed{1, 2, 3, 1, 7, 3, 20, stored.data()};
    for (int op = 0; op < 5; ++op)
        for (int mode = 0; mode < 3; ++mode) {
            const std::vector<uint32_t> before = randomwords(size_t(width) * height, uint32_t(op * 3 + mode));
            fill(before);
            // framed has a frame of 1 + 7 + 3 = 11 by 2 + 3 + 1 = 6, so an 11 x 6 rectangle scales
            // by exactly 1 and must equal the unscaled blit, whose record carries size 0, 0.
            chooseblitspritescaled(op, mode)(framed, blitrecord{-2, 4, 0.0f, 0x80A0B0C0u, 11, 6});
            const std::vector<uint32_t> scaled = pixels();
            fill(before);
            chooseblitsprite(op, mode)(framed, blitrecord{-2, 4, 0.0f, 0x80A0B0C0u, 0, 0});
            EXPECT_EQ(pixels(), scaled) << op << " " << mode;
        }
    // Sizes of 0 or less, a rectangle that misses the clip, and no stored pixels draw nothing.
    const std::vector<uint32_t> before = randomwords(size_t(width) * height, 99);
    // A sprite with zero stored columns.
    sprite empty{0, 0, 0, 0, 0, 3, 0, stored.data()};
    // Width 0, height -1, a rectangle starting at the target's right edge, and one from -5 that
    // ends where the target begins; the last row uses the empty sprite.
    const struct { const sprite* s; blitrecord r; } nothing[] = {
        {&two, {0, 0, 0.0f, 0, 0, 5}}, {&two, {0, 0, 0.0f, 0, 5, -1}}, {&two, {width, 0, 0.0f, 0, 5, 5}},
        {&two, {-5, 0, 0.0f, 0, 5, 5}}, {&empty, {0, 0, 0.0f, 0, 5, 5}}};
    for (const auto& n : nothing) {
        fill(before);
        plaincopy(*n.s, n.r);
        EXPECT_EQ(before, pixels());
    }
}

TEST_F(ScaledTest, FloatDriftNeverReadsPastTheStoredPixels) {
    // A 3 x 1 sprite in exactly 3 pixels, drawn 377,113,354 wide from far left: the seven columns on the
    // target would read column 3 without the clamp.
    std::vector<uint32_t> stored{1, 2, 3};
    // Three stored pixels with stride 3, so a fourth column would be past the vector.
    sprite image{0, 0, 0, 0, 3, 1, 3, stored.data()};
    std::fill(block.data(), block.data() + width * height, 0u);
    for (bool withdepth : {false, true}) {
        (withdepth ? chooseblitspritescaleddepth : chooseblitspritescaled)(1, 0)(image, blitrecord{-377113347, 0, 0.0f, 0, 377113354, 1});
        // The rectangle ends at -377113347 + 377113354 = 7, so target columns 0 to 6 must hold the
        // last stored pixel and column 7 stays 0, in both families.
        for (int x = 0; x < 7; ++x) EXPECT_EQ(3u, block.data()[x]) << x;
        EXPECT_EQ(0u, block.data()[7]);
    }
}

TEST_F(ScaledTest, DepthTestCases) {
    std::vector<uint32_t> stored(4, 0xFF808080u);
    sprite image{0, 0, 0, 0, 4, 1, 4, stored.data()};
    spritedraw draw = chooseblitspritescaleddepth(1, 0);
    // Clears the target, installs the given depths at the start of the depth buffer and returns
    // the first five pixels.
    auto run = [&](float z, std::vector<float> stored_depth) {
        std::fill(block.data(), block.data() + width * height, 0u);
        std::memcpy(depthblock.data(), stored_depth.data(), stored_depth.size() * 4);
        draw(image, blitrecord{0, 0, z, 0, 5, 1});  // one group of four, one tail pixel
        return std::vector<uint32_t>(block.data(), block.data() + 5);
    };
    const uint32_t s = 0xFF808080u;
    EXPECT_EQ((std::vector<uint32_t>{s, s, s, s, s}), run(7.0f, {7, 7, 7, 7, 7}));          // equal depth draws
    // A far z that is still below the stored near-maximum passes.
    EXPECT_EQ((std::vector<uint32_t>{s, s, s, s, s}), run(1e30f, {3.4e38f, 3.4e38f, 3.4e38f, 3.4e38f, 3.4e38f}));
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 0}), run(7.0f, {6, 6, 6, 6, 6}));          // hidden
    // Against z 7: lanes holding 8 and 7 pass, 6 and 1 fail, and the tail's 6 is nearer, so only
    // columns 0 and 2 draw.
    EXPECT_EQ((std::vector<uint32_t>{s, 0, s, 0, 0}), run(7.0f, {8, 6, 7, 1, 6}));          // partial group
    // With NaN z, z <= d fails for every grouped lane, while the tail skips only when z > d, which
    // also fails, so it draws.
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, s}), run(NAN, {8, 8, 8, 8, 8}));           // NaN z: tail only
    // NaN stored in lane 2 hides that grouped pixel; NaN in the tail lets it draw.
    EXPECT_EQ((std::vector<uint32_t>{s, s, 0, s, s}), run(7.0f, {8, 8, NAN, 8, NAN}));      // NaN stored
}

TEST_F(ScaledTest, PlainDepthMembersTakeTheTailColumnByTheRatio) {
    // Search for a size where trunc(i / (dw / sw)) and trunc(i x stepx) differ in the tail.
    int32_t found_sw = 0, found_dw = 0;
    // Both outer loops stop once a pair is found; dw stays under 37 so the drawn row fits the
    // target.
    for (int32_t sw = 2; sw < 64 && found_sw == 0; ++sw)
        for (int32_t dw = 4; dw < 37 && found_sw == 0; ++dw) {
            const float ratio = float(dw) / float(sw), stepx = 1.0f / ratio;
            // With x 0 and the full clip, the tail covers i from dw rounded down to a multiple of
            // four up to dw - 1.
            for (int32_t i = dw & ~3; i < dw; ++i)
                if (trunc32(float(i) / ratio) != trunc32(float(i) * stepx)) {
                    found_sw = sw;
                    found_dw = dw;
                }
        }
    ASSERT_NE(0, found_sw);
    std::vector<uint32_t> stored(static_cast<size_t>(found_sw));
    // Every column gets a different grey, so reading one column off changes the pixel.
    for (int32_t i = 0; i < found_sw; ++i) stored[size_t(i)] = 0xFF000000u | uint32_t(i * 0x010101);
    sprite image{0, 0, 0, 0, found_sw, 1, found_sw, stored.data()};
    // z 1.0 against stored 3.4e38 passes everywhere, leaving only the column choice under test.
    std::vector<float> far(size_t(width) * height, 3.4e38f);
    // In the reference's tail, plain takes the division by ratio and modulate the stepx multiply;
    // the draw must match both.
    for (int op : {spriteref::plain, spriteref::modulate}) {
        std::fill(block.data(), block.data() + width * height, 0u);
        std::memcpy(depthblock.data(), far.data(), far.size() * 4);
        const blitrecord record{0, 0, 1.0f, 0xFFFFFFFFu, found_dw, 1};
        chooseblitspritescaleddepth(op, 0)(image, record);
        std::vector<uint32_t> expected(size_t(width) * height, 0u);
        referencescaled(expected, &far, width, {0, 0, width, height}, image, record, op, 0);
        EXPECT_EQ(expected, pixels()) << "sw " << found_sw << " dw " << found_dw << " op " << op;
    }
}

// Rows of more than 1024 drawn columns are looked up part by part.
class WideScaledTest : public targetfixture {};

TEST_F(WideScaledTest, RowsWiderThanOneLookupPartMatchTheReference) {
    constexpr int32_t width = 2600, height = 3;
    // At 2,600 columns a clipped row spans more than two parts of 1024.
    guardedblock block(int64_t(width) * height), depthblock(int64_t(width) * height);
    sprite target = over(block.data(), width, height);
    depthtarget depth{width, height, reinterpret_cast<float*>(depthblock.data())};
    context->bindsprite(&target, &depth);
    std::mt19937 random(91);
    // A 7 x 3 sprite stretched across about 2,589 columns repeats each stored column about 370
    // times.
    std::vector<uint32_t> stored = randomwords(7 * 3, random());
    sprite image{0, 0, 0, 0, 7, 3, 7, stored.data()};
    std::vector<float> stored_depth(size_t(width) * height);
    // About a quarter of the depths are 0.25, nearer than z 0.5 and so hidden; the rest at 0.75
    // draw.
    for (auto& d : stored_depth) d = random() % 4 == 0 ? 0.25f : 0.75f;
    std::memcpy(depthblock.data(), stored_depth.data(), stored_depth.size() * 4);
    // The clip cuts the first five columns and the last one.
    const clipbox clip{5, 0, width - 1, height};
    context->setclip(clip.left, clip.top, clip.right, clip.bottom);
    // 2,586 and 2,587 drawn columns: three parts, the last with a tail of 2 or 3.
    for (int32_t drawnwidth : {2589, 2590})
        for (bool withdepth : {false, true})
            for (int op : {spriteref::plain, spriteref::modulate}) {
                // Drawn from x 2, the clip removes three columns on the left; height 3 maps the 3
                // stored rows one to one.
                const blitrecord record{2, 0, 0.5f, 0x80C0A060u, drawnwidth, height};
                std::vector<uint32_t> expected = randomwords(size_t(width) * height, random());
                std::memcpy(block.data(), expected.data(), expected.size() * 4);
                (withdepth ? chooseblitspritescaleddepth : chooseblitspritescaled)(op, 1)(image, record);
                referencescaled(expected, withdepth ? &stored_depth : nullptr, width, clip, image, record, op, 1);
                ASSERT_EQ(expected, std::vector<uint32_t>(block.data(), block.data() + width * height))
                    << drawnwidth << " " << withdepth << " op " << op;
                ASSERT_TRUE(block.guardsintact() && depthblock.guardsintact());
            }
}
