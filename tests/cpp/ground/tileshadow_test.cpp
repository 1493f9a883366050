// A tile's shadow outline through the base class: which shadow it lands in,
// its size and place, and what becomes of the given one.
#include "groundfixture.h"
#include "support/nativethrow.h"

using namespace rastel;
using groundtest::groundfixture;
using groundtest::testtile;

namespace {

using tileshadowtest = groundfixture;

TEST_F(tileshadowtest, TilesWithoutFlagsCastNone) {
    auto g = flatground(1, 1, 128, 0);
    testtile tile(0);
    shadow given(arena.get(), 16, 16);
    EXPECT_EQ(nullptr, tile.getshadow(*g, 0, 0, nullptr));
    EXPECT_EQ(nullptr, tile.getshadow(*g, 0, 0, &given));
    EXPECT_EQ(0, tile.rendered);
}

// The bytes are preset to 7, so the loop below shows that every byte except byte 0 was zeroed
// before the single render set byte 0 to 1.
TEST_F(tileshadowtest, AShadowOfExactlyNSquaredIsReusedAndCleared) {
    auto g = flatground(1, 1, 128, 0);
    testtile tile(1);
    shadow given(arena.get(), 16, 16);
    std::memset(given.bytes.data, 7, 256);
    EXPECT_EQ(&given, tile.getshadow(*g, 0, 0, &given));
    EXPECT_EQ(1, tile.rendered);
    EXPECT_EQ(16, given.width);
    EXPECT_EQ(16, given.height);
    EXPECT_EQ(0, given.originx);
    EXPECT_EQ(0, given.originz);
    EXPECT_EQ(16, given.endx);
    EXPECT_EQ(16, given.endz);
    EXPECT_EQ(1, given.bytes.as<uint8_t>()[0]);
    // ASSERT stops at the first byte that is not zero and reports its index.
    for (int i = 1; i < 256; ++i) ASSERT_EQ(0, given.bytes.as<uint8_t>()[i]) << i;
}

TEST_F(tileshadowtest, ASmallerShadowIsLeftAndANewOneMade) {
    auto g = flatground(1, 1, 128, 0);
    testtile tile(0x02);
    // 15 x 17 is one byte short of 16 x 16, so the given shadow is not reused and keeps its bytes.
    shadow given(arena.get(), 15, 17);  // 255 bytes
    std::memset(given.bytes.data, 7, 255);
    // The returned shadow is new, so the unique_ptr frees it.
    std::unique_ptr<shadow> made(tile.getshadow(*g, 0, 0, &given));
    ASSERT_NE(nullptr, made);
    EXPECT_NE(&given, made.get());
    EXPECT_EQ(7, given.bytes.as<uint8_t>()[0]) << "the given shadow is its owner's";
    EXPECT_EQ(256u, made->bytes.count<1>());
    EXPECT_EQ(16, made->width);
    EXPECT_EQ(16, made->endz);
    EXPECT_EQ(arena.get(), made->owner);
}

TEST_F(tileshadowtest, SizeFollowsTheContextShift) {
    auto g = flatground(1, 1, 128, 0);
    testtile tile(1);
    struct row {
        int32_t shift, n;
    } rows[] = {{3, 16}, {0, 128}, {7, 1}, {8, 0}, {35, 16}};  // the shift counts modulo 32
    for (const row& r : rows) {
        context->shadowshift = r.shift;
        std::unique_ptr<shadow> made(tile.getshadow(*g, 0, 0, nullptr));
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(r.n, made->width) << r.shift;
        EXPECT_EQ(uint32_t(r.n * r.n), made->bytes.count<1>());
    }
}

TEST_F(tileshadowtest, NeedsAContext) {
    auto g = flatground(1, 1, 128, 0);
    testtile tile(1);
    currentcontext = nullptr;
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { tile.getshadow(*g, 0, 0, nullptr); }));
    // EXPECT does not abort the test, so this restore always runs and later tests still find the
    // context.
    currentcontext = context;
}

}  // namespace
