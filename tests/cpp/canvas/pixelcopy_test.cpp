// Copies between the colour buffer and Java-sized int arrays: clipped to the
// target, array ranges checked before anything is written.
#include "support/targetfixture.h"
#include "rastel/canvas/pixelcopy.h"
#include "support/nativethrow.h"

using namespace rastel;

class PixelCopyTest : public targetfixture {
protected:
    static constexpr int32_t width = 19, height = 7;
    guardedblock colour{int64_t(width) * height};
    sprite target = over(colour.data(), width, height);

    void SetUp() override {
        targetfixture::SetUp();
        // Every pixel holds its own index with alpha 0xFF, so a misplaced read or write shows up
        // as a wrong index.
        for (int32_t i = 0; i < width * height; ++i) colour.data()[i] = 0xFF000000u | uint32_t(i);
        context->bindsprite(&target, nullptr);
    }
};

TEST_F(PixelCopyTest, ReadBackTakesThePartInsideTheTarget) {
    // The rectangles are the whole target, an inner part, one over the top-left edges, one over
    // the bottom-right edges, one wholly outside, and one of zero width.
    const struct { int32_t x, y, w, h; } rects[] = {{0, 0, width, height}, {3, 2, 5, 4}, {-2, -1, 6, 3},
                                                    {15, 5, 10, 10},       {40, 0, 3, 3}, {0, 0, 0, 4}};
    for (auto r : rects) {
        // The array has 8 spare words, and every word starts at -7. Array words for pixels outside
        // the target must stay -7, and the spare tail must stay -7 too, which shows nothing is
        // written past w * h.
        std::vector<int32_t> out(size_t(r.w) * size_t(r.h) + 8, -7);
        readpixels(*context, r.x, r.y, r.w, r.h, out.data());
        for (int32_t row = 0; row < r.h; ++row)
            for (int32_t col = 0; col < r.w; ++col) {
                const int32_t px = r.x + col, py = r.y + row;
                const bool inside = px >= 0 && px < width && py >= 0 && py < height;
                // For {-2, -1, 6, 3}, element 0 stands for pixel (-2, -1), which is outside the
                // target and so stays -7. Element (row 1, column 2) stands for pixel (0, 0) and
                // holds 0xFF000000.
                const int32_t expected = inside ? int32_t(0xFF000000u | uint32_t(py * width + px)) : -7;
                ASSERT_EQ(expected, out[size_t(row) * r.w + col]) << r.x << "," << r.y << " " << col << "," << row;
            }
        for (size_t i = size_t(r.w) * r.h; i < out.size(); ++i) ASSERT_EQ(-7, out[i]);
    }
    context->bindsprite(nullptr, nullptr);
    std::string message;
    int32_t one;
    // With no colour buffer bound, readpixels raises with this exact message.
    EXPECT_TRUE(throwsnative<Exception>([&] { readpixels(*context, 0, 0, 1, 1, &one); }, &message));
    EXPECT_EQ("No colour buffer", message);
}

TEST_F(PixelCopyTest, WriteStoresValuesUnchangedWithOffsetAndScansize) {
    std::vector<int32_t> source(200);
    // The top bytes cycle through 0, 1 and 2. Stored words that match exactly therefore show that
    // alpha is not forced on a write.
    for (int32_t i = 0; i < 200; ++i) source[i] = 0x01000000 * (i % 3) + i;
    writepixels(*context, 2, 1, 4, 3, source.data(), 200, 7, 10);
    for (int32_t py = 0; py < height; ++py)
        for (int32_t px = 0; px < width; ++px) {
            const bool written = px >= 2 && px < 6 && py >= 1 && py < 4;
            // Pixel (px, py) takes array element offset + (py - y) * scansize + (px - x). For
            // pixel (3, 2) that is 7 + 1 * 10 + 1 = 18.
            const uint32_t expected = written ? uint32_t(source[7 + (py - 1) * 10 + (px - 2)]) : 0xFF000000u | uint32_t(py * width + px);
            ASSERT_EQ(expected, colour.data()[py * width + px]) << px << "," << py;
        }
    // Over the right edge: only the columns inside are taken from the array.
    writepixels(*context, 17, 0, 5, 1, source.data(), 200, 100, 0);
    EXPECT_EQ(uint32_t(source[100]), colour.data()[17]);
    EXPECT_EQ(uint32_t(source[101]), colour.data()[18]);
    // Word 19 is the first pixel of row 1. It keeps its value, so the three clipped columns do not
    // spill into the next row.
    EXPECT_EQ(0xFF000000u | 19u, colour.data()[19]);
    EXPECT_TRUE(colour.guardsintact());
}

TEST_F(PixelCopyTest, OutOfRangeArraysRaiseBeforeAnyWrite) {
    std::vector<int32_t> source(50, 0x55);
    const struct { int32_t x, y, w, h, offset, scansize; } bad[] = {
        {0, 0, 10, 5, 45, 1},       // first row runs past the end
        {0, 0, 5, 2, -1, 5},        // negative offset
        {0, 0, 5, 3, 40, -30},      // third row starts at -20
        {0, 0, 5, 2, INT32_MAX, INT32_MAX},  // sums past 32 bits
    };
    for (size_t k = 0; k < std::size(bad); ++k) {
        auto b = bad[k];
        // The index k is streamed into the failure message to name the failing case.
        EXPECT_TRUE(throwsnative<ArrayIndexOutOfBoundsException>(
            [&] { writepixels(*context, b.x, b.y, b.w, b.h, source.data(), 50, b.offset, b.scansize); }))
            << k;
        // After each raise the whole buffer still holds its initial words, so the array range was
        // checked before any pixel was written.
        for (int32_t i = 0; i < width * height; ++i) ASSERT_EQ(0xFF000000u | uint32_t(i), colour.data()[i]);
    }
    // Exactly fitting: rows at 0, 10, 20, 30, 40 of five elements each end at 45.
    EXPECT_NO_THROW(writepixels(*context, 0, 0, 5, 5, source.data(), 45, 0, 10));
    // Outside the target nothing is read, so nothing is checked.
    EXPECT_NO_THROW(writepixels(*context, 100, 0, 5, 5, source.data(), 0, 999, 10));
    // The guards around the colour block must still hold their pattern after all the calls.
    EXPECT_TRUE(colour.guardsintact());
}
