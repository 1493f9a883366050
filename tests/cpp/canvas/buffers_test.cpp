// Sizes of pixel blocks from Java ints, depth targets and sprite pixels.
#include <gtest/gtest.h>

#include <climits>

#include "rastel/canvas/depthtarget.h"
#include "rastel/canvas/pixelblock.h"
#include "rastel/canvas/sprite.h"
#include "support/nativethrow.h"

using namespace rastel;

TEST(PixelBlockTest, BytesAreWholeSixteenByteGroupsAndCheckedForOverflow) {
    struct {
        int32_t width, height;
        size_t bytes;
    } sizes[] = {{0, 0, 0}, {1, 1, 16}, {3, 1, 16}, {4, 1, 16}, {5, 1, 32}, {7, 3, 96}, {640, 480, 1228800}};
    for (auto& s : sizes) EXPECT_EQ(s.bytes, pixelblockbytes(s.width, s.height)) << s.width << "x" << s.height;

    struct {
        int32_t width, height;
        bool negative;
    } bad[] = {{-1, 1, true}, {1, -1, true}, {INT_MIN, INT_MIN, true},
               {65536, 8192, false}, {INT_MAX, INT_MAX, false}, {INT_MAX / 4 + 1, 1, false}};
    for (auto& b : bad) {
        if (b.negative)
            EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] { pixelblockbytes(b.width, b.height); }));
        else
            EXPECT_TRUE(throwsnative<OutOfMemory>([&] { pixelblockbytes(b.width, b.height); }));
    }
}

TEST(DepthTargetTest, CreatedAlignedAndDestroyed) {
    depthtarget* target = createdepthtarget(33, 7);
    EXPECT_EQ(33, target->width);
    EXPECT_EQ(7, target->height);
    ASSERT_NE(nullptr, target->data);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(target->data) % 64);
    // 33*7=231 floats; writing index 231 relies on the rounding up to a whole group.
    for (int i = 0; i < 33 * 7 + 1; ++i) target->data[i] = 1.0f;  // 232 floats: the whole last group
    destroydepthtarget(target);
    // Destroying null is accepted without effect.
    destroydepthtarget(nullptr);
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([] { createdepthtarget(-2, 2); }));
    EXPECT_TRUE(throwsnative<OutOfMemory>([] { createdepthtarget(50000, 50000); }));
}

TEST(SpriteBufferTest, PixelBlockFollowsTheSize) {
    sprite s;
    s.clear();
    // allocate sets the stride to the width and leaves the offsets and pads at 0.
    s.allocate(5, 3);
    EXPECT_EQ(5, s.width);
    EXPECT_EQ(3, s.height);
    EXPECT_EQ(5, s.stride);
    EXPECT_EQ(0, s.offsetx | s.offsety | s.padright | s.padbottom);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(s.pixels) % 16);
    for (int i = 0; i < 16; ++i) s.pixels[i] = 0xFF00FF00u;  // 15 pixels round up to 16
    s.freepixels();
    EXPECT_EQ(nullptr, s.pixels);
    // A second free after the pointer is null is harmless.
    s.freepixels();

    sprite failed;
    failed.clear();
    // A failed allocation leaves the sprite as it was cleared: no pixels and width 0.
    EXPECT_TRUE(throwsnative<OutOfMemory>([&] { failed.allocate(40000, 40000); }));
    EXPECT_EQ(nullptr, failed.pixels);
    EXPECT_EQ(0, failed.width);
}
