// The sprite record's pixel operations against per-pixel expectations, and
// destroying a sprite that is still the render target.
#include "rastel/canvas/fill.h"
#include "rastel/canvas/sprite.h"
#include "support/targetfixture.h"

using namespace rastel;

class SpriteTest : public targetfixture {};

TEST_F(SpriteTest, OpaqueConversionKeepsZeroAndSetsAlphaOnEveryOtherWord) {
    const struct {
        uint32_t in, opaque;
    } words[] = {{0u, 0u},
                 {0x00123456u, 0xFF123456u},
                 {0x80ABCDEFu, 0xFFABCDEFu},
                 {0xFF000000u, 0xFF000000u},
                 {0x00000001u, 0xFF000001u},
                 {0x01000000u, 0xFF000000u}};
    const int n = int(std::size(words));
    std::vector<uint32_t> source(n);
    for (int i = 0; i < n; ++i) source[i] = words[i].in;
    for (bool opaque : {false, true}) {
        guardedblock block(n);
        sprite target = over(block.data(), n, 1);
        // When the conversion is opaque, a nonzero word gets alpha 0xFF while its low 24 bits
        // stay; a zero word stays zero. For example, 0x01000000 is nonzero and becomes 0xFF000000.
        // Otherwise each word is copied unchanged.
        target.copypixels(opaque, source.data(), n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(opaque ? words[i].opaque : words[i].in, block.data()[i]) << i;
        EXPECT_TRUE(block.guardsintact());
    }
}

TEST_F(SpriteTest, CopyRowsPlacesRowsByStrideAndReadsByScanline) {
    // A 5 x 4 region at (2, 1) of a sprite 9 wide, from a source with rows 7
    // words apart, read upwards too (negative scanline).
    for (int64_t scanline : {int64_t(7), int64_t(-7)}) {
        guardedblock block(9 * 6);
        for (int i = 0; i < 9 * 6; ++i) block.data()[i] = 0xAAAAAAAAu;
        sprite target = over(block.data(), 9, 6);
        std::vector<uint32_t> source(7 * 4);
        for (size_t i = 0; i < source.size(); ++i) source[i] = uint32_t(i + 1);
        const uint32_t* first = scanline > 0 ? source.data() : source.data() + 7 * 3;
        // The block is 9 wide, so the target's rows are 9 words apart while the source's rows are
        // 7 apart.
        target.copyrows(2, 1, 5, 4, first, scanline, false);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool inside = x >= 2 && x < 7 && y >= 1 && y < 5;
                // Target pixel (x, y) reads first[(y - 1) * scanline + (x - 2)]. With scanline -7,
                // pixel (2, 2) reads first[-7], which is source[14].
                const uint32_t expected = inside ? first[(y - 1) * scanline + (x - 2)] : 0xAAAAAAAAu;
                ASSERT_EQ(expected, block.data()[y * 9 + x]) << x << "," << y;
            }
        EXPECT_TRUE(block.guardsintact());
    }
}

TEST_F(SpriteTest, PaletteWithAndWithoutAlpha) {
    uint32_t palette[8];
    for (int i = 0; i < 8; ++i) palette[i] = 0x12000000u * uint32_t(i) + 0x00102030u * uint32_t(i + 1);
    palette[5] = 0x00ABCDEFu;  // its own top byte is never used
    const uint8_t indices[] = {0, 5, 9, 5, 0, 9};  // 2 x 2 read with scanline 3: 9 is never read
    const uint8_t alpha[] = {0x40, 0x40, 0x10, 0x40, 0x40, 0x10};
    guardedblock block(4);
    sprite target = over(block.data(), 2, 2);
    // Without alpha, index 0 gives 0 and any other index gives its palette entry with the top byte
    // forced to 0xFF. The 2 x 2 target reads indices 0, 5, 5 and 0.
    target.frompalette(indices, palette, nullptr, 3);
    EXPECT_EQ(0u, block.data()[0]);  // index 0: transparent
    EXPECT_EQ(0xFFABCDEFu, block.data()[1]);
    EXPECT_EQ(0xFFABCDEFu, block.data()[2]);
    EXPECT_EQ(0u, block.data()[3]);
    // With alpha, the alpha byte at the same position replaces the entry's top byte. Index 0 is
    // then no longer transparent.
    target.frompalette(indices, palette, alpha, 3);
    EXPECT_EQ((palette[0] & 0xFFFFFFu) | 0x40000000u, block.data()[0]);  // index 0 is an ordinary entry
    EXPECT_EQ(0x40ABCDEFu, block.data()[1]);
    EXPECT_EQ(0x40ABCDEFu, block.data()[2]);
    EXPECT_EQ((palette[0] & 0xFFFFFFu) | 0x40000000u, block.data()[3]);
    EXPECT_TRUE(block.guardsintact());
}

TEST_F(SpriteTest, SetAlphaTakesEachChannelAndKeepsColour) {
    const int w = 5, h = 3, pitch = 8;
    // The source rows are pitch 8 words apart and one row more than the sprite has, so reading w
    // words per row must honour the pitch.
    std::vector<uint32_t> source = randomwords(pitch * (h + 1), 7);
    source[0] = 0;
    source[1] = 1;
    source[2] = 0x007F0000u;  // red 0x7F
    for (int channel = 0; channel < 4; ++channel) {
        // The sprite is 5 x 3 inside a block one row taller: that row must stay.
        guardedblock block(w * (h + 1));
        const std::vector<uint32_t> before = randomwords(w * (h + 1), 11 + channel);
        std::memcpy(block.data(), before.data(), before.size() * 4);
        sprite target = over(block.data(), w, h);
        target.setalpha(w, h, source.data(), pitch, channel);
        for (int r = 0; r < h + 1; ++r)
            for (int i = 0; i < w; ++i) {
                const uint32_t v = source[r * pitch + i], p = before[r * w + i];
                // Channels 0 to 2 take the red, green or blue byte of the source word. Channel 3
                // gives 255 for any nonzero word and 0 for zero, so source[1] = 1 gives alpha 0xFF
                // there but 0x01 for channel 2.
                const uint32_t bytes[4] = {v >> 16 & 255, v >> 8 & 255, v & 255, v != 0 ? 255u : 0u};
                // The colour bits stay and only the top byte changes. Row h lies outside the 5 x 3
                // sprite and must keep its random words.
                const uint32_t expected = r < h ? (p & 0xFFFFFFu) | bytes[channel] << 24 : p;
                ASSERT_EQ(expected, block.data()[r * w + i]) << channel << " " << i << "," << r;
            }
        if (channel == 0) {
            EXPECT_EQ(0x7Fu, block.data()[2] >> 24);
        }
        if (channel == 3) {
            EXPECT_EQ(0x00u, block.data()[0] >> 24);
            EXPECT_EQ(0xFFu, block.data()[1] >> 24);
        }
        EXPECT_TRUE(block.guardsintact());
    }
}

TEST_F(SpriteTest, DestroyingTheBoundSpriteUnbindsIt) {
    sprite* made = createsprite(6, 5);
    depthtarget* depth = createdepthtarget(6, 5);
    context->bindsprite(made, depth);
    // Destroying the sprite while it is bound clears the bound sprite, the context's colour buffer
    // and the current colour buffer.
    destroysprite(made);
    EXPECT_EQ(nullptr, context->boundsprite);
    EXPECT_EQ(nullptr, context->colourbuffer);
    EXPECT_EQ(nullptr, currentcolourbuffer);
    // Filling now draws nothing and touches no freed memory (the sanitizer build checks).
    fillrect(*context, 0, 0, 6, 5, 0xFF00FF00u, fillcopy);
    EXPECT_TRUE(context->isvalid());
    destroydepthtarget(depth);
    // destroysprite is called with null and must return normally for the test to finish.
    destroysprite(nullptr);
}
