// The shadow record over an arena block: size checks, clearing, filling
// through the handle, and release with the last handle.
#include <gtest/gtest.h>

#include <algorithm>

#include "rastel/canvas/shadow.h"
#include "rastel/util/memorymanager/memorymanager.h"
#include "support/nativethrow.h"

using namespace rastel;

TEST(Shadow, MapIsZeroedFitsAndClears) {
    memorymanager arena(4096);
    {
        // A model's shadow: one spare column and row.
        shadow s(&arena, 11, 6);
        s.width = 10;
        s.height = 5;
        ASSERT_EQ(66u, s.bytes.count<1>());
        EXPECT_TRUE(std::all_of(s.bytes.as<uint8_t>(), s.bytes.as<uint8_t>() + 66, [](uint8_t b) { return b == 0; }));
        EXPECT_TRUE(s.fits(10, 5));
        EXPECT_TRUE(s.fits(11, 6));
        EXPECT_FALSE(s.fits(11, 7));
        EXPECT_TRUE(s.fits(-1, 100));  // signed comparison, as the makers use it
        s.filltriangle(0, 5, 5, 0, 0, 10);
        int set = static_cast<int>(std::count(s.bytes.as<uint8_t>(), s.bytes.as<uint8_t>() + 66, 1));
        EXPECT_GT(set, 0);
        // Nothing in the spare column or row: rows are 10 bytes apart here.
        for (int i = 50; i < 66; ++i) EXPECT_EQ(0, s.bytes.as<uint8_t>()[i]) << i;
        s.bytes.as<uint8_t>()[65] = 7;
        s.clear();
        EXPECT_TRUE(std::all_of(s.bytes.as<uint8_t>(), s.bytes.as<uint8_t>() + 66, [](uint8_t b) { return b == 0; }));
    }
    EXPECT_TRUE(arena.isvalid());
    EXPECT_EQ(nullptr, arena.firstblock);  // freed with its last handle
}

TEST(Shadow, WidthAndHeightBeyondTheBlockNeverWritePastIt) {
    memorymanager arena(4096);
    shadow s(&arena, 4, 4);
    allocatedmemory after = arena.allocatearray<1, 1>(16);
    std::fill(after.as<uint8_t>(), after.as<uint8_t>() + 16, 0xAB);
    s.width = 4;
    s.height = 100;  // a maker's mistake: only 4 rows exist
    s.filltriangle(0, 100, 100, 0, 0, 4);
    EXPECT_TRUE(std::all_of(after.as<uint8_t>(), after.as<uint8_t>() + 16, [](uint8_t b) { return b == 0xAB; }));
}

TEST(Shadow, NegativeSizesAreRejected) {
    memorymanager arena(4096);
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] { shadow s(&arena, -1, 4); }));
    EXPECT_TRUE(throwsnative<OutOfMemory>([&] { shadow s(&arena, 1 << 20, 1 << 20); }));
    EXPECT_TRUE(arena.isvalid());
}
