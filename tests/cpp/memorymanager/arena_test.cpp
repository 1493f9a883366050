// The arena: placement, freeing, compaction, growth, release of the storage.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fakeheap.h"
#include "rastel/util/memorymanager/memorymanager.h"
#include "support/nativethrow.h"

using namespace rastel;

namespace {

// A manager whose out-of-space hook is counted and scripted.
struct scriptedmanager : memorymanager {
    using memorymanager::memorymanager;
    // Counts every call before running the scripted action, so a test can release or allocate
    // blocks from inside the hook and still check how often it was asked.
    void outofspace() override {
        ++outofspacecalls;
        if (onoutofspace) onoutofspace();
    }
    int outofspacecalls = 0;
    std::function<void()> onoutofspace;
};

// Byte distance of a handle's data from the arena base, used to check where blocks are placed and
// that compaction or growth keeps them in place.
size_t offset(const memorymanager& m, const allocatedmemory& h) {
    return static_cast<const uint8_t*>(h.data) - m.base;
}

// Covers exactly block->length bytes, so after a shrink only the kept bytes are written.
void fill(allocatedmemory& h, uint8_t value) { std::memset(h.data, value, h.block->length); }

bool holds(const allocatedmemory& h, uint8_t value) {
    for (int32_t i = 0; i < h.block->length; ++i)
        if (h.as<uint8_t>()[i] != value) return false;
    return true;
}

using memoryarena = fakeheap::fixture;

// A new arena keeps the requested capacity, has a base aligned to 128 and is zero in every byte.
TEST_F(memoryarena, NewArenaIsZeroedAndEmpty) {
    memorymanager m(4096);
    EXPECT_EQ(4096u, m.capacity);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(m.base) % 128);
    for (uint32_t i = 0; i < m.capacity; ++i) ASSERT_EQ(0, m.base[i]) << i;
    EXPECT_TRUE(m.isvalid());
}

// A 13-byte block at 0 ends at 13; the next block starts at the next multiple of 8, 16, so even a
// zero-length block is a real, non-null handle there.
TEST_F(memoryarena, ZeroByteBlockIsHeldAtTheRoundedEnd) {
    memorymanager m(4096);
    allocatedmemory a = m.allocatearray<1, 1>(13);
    allocatedmemory empty = m.allocatearray<1, 1>(0);
    EXPECT_FALSE(empty.isnull());
    EXPECT_EQ(16u, offset(m, empty));
    EXPECT_EQ(0u, empty.count<1>());
    EXPECT_TRUE(m.isvalid());
}

// A 1-byte block at 0 comes first, so each tested block lands at the first multiple of its
// alignment after 1: alignments 1, 2 and 4 are raised to 8, while 16, 64 and 128 are kept.
TEST_F(memoryarena, AlignmentIsAtLeastEight) {
    struct { uint32_t asked, got; } cases[] = {{1, 8}, {2, 8}, {4, 8}, {8, 8}, {16, 16}, {64, 64}, {128, 128}};
    for (auto c : cases) {
        memorymanager m(4096);
        allocatedmemory pad, h;
        m.allocate(pad, 1, 1);
        m.allocate(h, 4, c.asked);
        EXPECT_EQ(c.got, h.block->alignment) << c.asked;
        EXPECT_EQ(c.got, offset(m, h)) << "placed at the next multiple behind the 1-byte block";
        EXPECT_TRUE(m.isvalid());
    }
}

// p takes 0..100, q 100..400, and r 30×16 = 480 bytes at 400..880; releasing p moves nothing, and
// totalallocated drops by p's 100 bytes.
TEST_F(memoryarena, FreeingMovesNothingAndCompactionClosesTheGap) {
    scriptedmanager m(1000);
    allocatedmemory p = m.allocatearray<1, 1>(100);
    allocatedmemory q = m.allocatearray<1, 1>(300);
    allocatedmemory r = m.allocatearray<16, 16>(30);  // 480 bytes at 400
    allocatedmemory q2 = q;
    fill(q, 0x51);
    fill(r, 0x52);
    int32_t before = totalallocated;
    uint8_t* rdata = r.as<uint8_t>();
    p.release();
    EXPECT_EQ(rdata, r.data);
    EXPECT_EQ(before - 100, totalallocated);
    EXPECT_TRUE(m.isvalid());

    // 880 + 200 does not fit behind r: compaction slides q and r down.
    allocatedmemory s = m.allocatearray<1, 1>(200);
    EXPECT_EQ(0, m.outofspacecalls);
    EXPECT_EQ(0u, offset(m, q));
    // q2 shares q's block, so compaction must repoint every handle of a moved block, not only one.
    EXPECT_EQ(q.data, q2.data);
    EXPECT_EQ(304u, offset(m, r)) << "first multiple of 16 at or after q's end";
    EXPECT_EQ(784u, offset(m, s));
    EXPECT_TRUE(holds(q, 0x51));
    EXPECT_TRUE(holds(r, 0x52));
    EXPECT_TRUE(m.isvalid());
}

// gap takes 0..8, a 8..108, b 108..208; with b, the last block, released, c fits behind a at 112
// (108 rounded up to 8), so the hole left by gap is never closed.
TEST_F(memoryarena, ReleasingTheLastBlockReusesItsSpaceWithoutCompaction) {
    memorymanager m(1000);
    allocatedmemory gap = m.allocatearray<1, 1>(8);
    allocatedmemory a = m.allocatearray<1, 1>(100);
    allocatedmemory b = m.allocatearray<1, 1>(100);
    gap.release();
    b.release();
    allocatedmemory c = m.allocatearray<1, 1>(50);
    EXPECT_EQ(8u, offset(m, a)) << "a was not compacted";
    EXPECT_EQ(108u + 4u, offset(m, c)) << "c goes behind a, rounded to 8";
    EXPECT_TRUE(m.isvalid());
}

// A block lives as long as any copy-made or assigned handle does; its 10×4 = 40 bytes stay counted
// until the last handle lets go.
TEST_F(memoryarena, SharedBlocksLiveUntilTheirLastHandle) {
    memorymanager m(1000);
    int32_t start = totalallocated;
    allocatedmemory a = m.allocatearray<4, 4>(10);
    allocatedmemory copied(a);
    allocatedmemory assigned;
    assigned = a;
    EXPECT_EQ(a.block, copied.block);
    EXPECT_EQ(a.block, assigned.block);
    a.release();
    copied.release();
    EXPECT_FALSE(assigned.isnull());
    EXPECT_EQ(start + 40, totalallocated);
    EXPECT_TRUE(m.isvalid());
    assigned = assigned;  // self-assignment changes nothing
    EXPECT_FALSE(assigned.isnull());
    assigned = allocatedmemory();  // dropping the data frees the block
    EXPECT_TRUE(assigned.isnull());
    // Once the last handle is gone, the arena's block list is empty.
    EXPECT_EQ(nullptr, m.firstblock);
    EXPECT_EQ(start, totalallocated);
}

// A moved-from handle becomes null, and the moved-to handle takes its exact place in the block's
// chain of handles, between first and last.
TEST_F(memoryarena, MovedHandlesTakeTheirPlaceInTheBlock) {
    memorymanager m(4096);
    allocatedmemory first = m.allocatearray<1, 1>(8);
    allocatedmemory middle = first;
    allocatedmemory last = first;
    allocatedmemory moved(std::move(middle));
    EXPECT_TRUE(middle.isnull());
    EXPECT_EQ(&first, moved.prev);
    EXPECT_EQ(&last, moved.next);
    allocatedmemory other = m.allocatearray<1, 1>(8);
    int32_t before = totalallocated;
    // Move assignment drops other's old 8-byte block, which had no other handle, before taking
    // moved's block.
    other = std::move(moved);  // other's own block had no other holder
    EXPECT_EQ(before - 8, totalallocated);
    EXPECT_EQ(first.block, other.block);
    std::vector<allocatedmemory> grown;
    // Growing the vector relocates the handles many times; each one must still be valid
    // afterwards.
    for (int i = 0; i < 100; ++i) grown.push_back(m.allocatearray<1, 1>(i));  // reallocation moves them
    for (const allocatedmemory& h : grown) EXPECT_TRUE(h.isvalid());
    EXPECT_TRUE(m.isvalid());
}

// The factor is 1.1 in single precision, 1.10000002384…, and the product is truncated: 4000000000
// gives 4400000095.37, hence 4400000095, and 9 gives 9.9, hence 9, which cannot grow.
TEST_F(memoryarena, GrowthStepsFollowTheSinglePrecisionFactor) {
    struct { uint32_t from; uint64_t to; } cases[] = {
        {10485760, 11534336}, {1000, 1100}, {10, 11}, {9, 9}, {1100, 1210}, {4000000000u, 4400000095ull}};
    for (auto c : cases) EXPECT_EQ(c.to, memorymanager::nextcapacity(c.from)) << c.from;
}

// 1000 bytes with blocks up to 896: compaction, outofspace, compaction,
// growth (104 free is below 307200), and passes until it fits.
TEST_F(memoryarena, FullArenaAsksOnceThenGrowsStepByStep) {
    // 896 bytes are in use; 896 + 200 = 1096 fits after one growth to 1100, while 896 + 208 = 1104
    // needs a second step to 1210.
    struct { int32_t size; uint32_t capacity; int growths; } cases[] = {{200, 1100, 1}, {208, 1210, 2}};
    for (auto c : cases) {
        scriptedmanager m(1000);
        allocatedmemory used = m.allocatearray<1, 1>(896);
        // Reset after the first allocation, so only the growth caused by h is counted.
        fakeheap::reallocations = 0;
        allocatedmemory h = m.allocatearray<1, 8>(c.size);
        EXPECT_EQ(1, m.outofspacecalls);
        EXPECT_EQ(c.capacity, m.capacity);
        EXPECT_EQ(c.growths, fakeheap::reallocations);
        EXPECT_EQ(896u, offset(m, h));
        EXPECT_TRUE(m.isvalid());
    }
}

// 600000 + 300000 are in use; outofspace frees the 300000, leaving 400000 free, which is not below
// 307200, so the first pass does not grow, and the second pass grows once to 1100000, exactly
// 600000 + 500000.
TEST_F(memoryarena, EnoughFreedSpaceDefersGrowthToTheSecondPass) {
    scriptedmanager m(1000000);
    allocatedmemory big = m.allocatearray<1, 1>(600000);
    allocatedmemory doomed = m.allocatearray<1, 1>(300000);
    m.onoutofspace = [&] { doomed.release(); };  // leaves 400000 free: not enough for 500000
    allocatedmemory h = m.allocatearray<1, 1>(500000);
    EXPECT_EQ(1, m.outofspacecalls);
    EXPECT_EQ(1100000u, m.capacity) << "one growth, in the second pass";
    EXPECT_EQ(600000u, offset(m, h));
    EXPECT_TRUE(m.isvalid());
}

// a is at 0..500 and b at 500..900, so 300 more bytes do not fit; after outofspace releases a,
// compaction slides b to 0 and h fits at 400, but only 600 bytes are free, below 307200, so the
// arena still grows once to 1100.
TEST_F(memoryarena, JavasReleaseLetsTheBlockFitButSmallFreeSpaceStillGrows) {
    scriptedmanager m(1000);
    allocatedmemory a = m.allocatearray<1, 1>(500);
    allocatedmemory b = m.allocatearray<1, 1>(400);
    fill(b, 0x7B);
    m.onoutofspace = [&] { a.release(); };
    allocatedmemory h = m.allocatearray<1, 1>(300);
    EXPECT_EQ(1100u, m.capacity);
    EXPECT_EQ(0u, offset(m, b));
    EXPECT_EQ(400u, offset(m, h));
    EXPECT_TRUE(holds(b, 0x7B));
    EXPECT_TRUE(m.isvalid());
}

// 1000 + 204800 is the whole capacity plus the reserve; a first block of that size is placed at
// the base without calling outofspace.
TEST_F(memoryarena, FirstBlockMayUseTheReserveButNeverMore) {
    scriptedmanager m(1000);
    allocatedmemory first = m.allocatearray<1, 1>(1000 + 204800);
    EXPECT_EQ(m.base, first.data);
    EXPECT_EQ(0, m.outofspacecalls);
    EXPECT_TRUE(m.isvalid());

    // Nothing fits behind it: the free space counts as huge, so the first pass
    // does not grow; later passes grow until the block fits.
    allocatedmemory next = m.allocatearray<1, 1>(8);
    EXPECT_EQ(1, m.outofspacecalls);
    // Replays nextcapacity from 1000 until the arena can hold the 8-byte block ending at 205808.
    uint64_t expected = 1000;
    while (expected < 205800 + 8) expected = memorymanager::nextcapacity(static_cast<uint32_t>(expected));
    EXPECT_EQ(expected, m.capacity);
    EXPECT_EQ(205800u, offset(m, next));
    EXPECT_TRUE(m.isvalid());
}

// Even when no growth step fits, one block in an empty arena is placed at the base, and capacity
// plus reserve must cover all of it.
TEST_F(memoryarena, BlockLargerThanAnEmptyArenaGrowsIt) {
    scriptedmanager m(1000);
    allocatedmemory h = m.allocatearray<1, 1>(300000);
    EXPECT_EQ(m.base, h.data);
    EXPECT_GE(uint64_t{m.capacity} + arenareserve, 300000u);
    EXPECT_TRUE(m.isvalid());
    fill(h, 1);  // the whole block is arena memory (ASan checks)
}

// a takes 0..300 and b 35×16 = 560 bytes at 304..864; c needs 200 more and forces growth to 1100,
// whether the heap moves the arena or extends it in place.
TEST_F(memoryarena, GrowthThatMovesRepointsEveryHandle) {
    for (auto mode : {fakeheap::growth::move, fakeheap::growth::inplace}) {
        fakeheap::mode = mode;
        memorymanager m(1000);
        allocatedmemory a = m.allocatearray<1, 1>(300);
        allocatedmemory b = m.allocatearray<16, 16>(35);  // 560 bytes at 304, up to 864
        allocatedmemory b2 = b;
        fill(a, 0xA1);
        fill(b, 0xB2);
        uint8_t* oldbase = m.base;
        size_t aoffset = offset(m, a), boffset = offset(m, b);
        allocatedmemory c = m.allocatearray<1, 1>(200);
        EXPECT_EQ(1100u, m.capacity);
        EXPECT_EQ(mode == fakeheap::growth::inplace, m.base == oldbase);
        EXPECT_EQ(aoffset, offset(m, a));
        EXPECT_EQ(boffset, offset(m, b));
        // b2 is a second handle on b's block; when the arena moves, it must be repointed too.
        EXPECT_EQ(b.data, b2.data);
        EXPECT_TRUE(holds(a, 0xA1));
        EXPECT_TRUE(holds(b, 0xB2));
        EXPECT_TRUE(m.isvalid());
    }
}

// kept ends at 10000000 after compaction; 1000000 more exceeds 10485760, and the fake heap refuses
// to grow.
TEST_F(memoryarena, FailedGrowthKeepsTheArenaAndRaises) {
    memorymanager m(10485760);
    allocatedmemory gap = m.allocatearray<1, 1>(1000);
    allocatedmemory kept = m.allocatearray<1, 1>(10000000);
    fill(kept, 0x3C);
    gap.release();
    fakeheap::mode = fakeheap::growth::fail;
    uint8_t* base = m.base;
    allocatedmemory h;
    std::string message;
    EXPECT_TRUE(throwsnative<OutOfMemory>([&] { h = m.allocatearray<1, 1>(1000000); }, &message));
    // A failed growth raises OutOfMemory and leaves the target handle null, with capacity and base
    // unchanged.
    EXPECT_EQ("native(MPR: 11264)", message);
    EXPECT_TRUE(h.isnull());
    EXPECT_EQ(10485760u, m.capacity);
    EXPECT_EQ(base, m.base);
    EXPECT_EQ(0u, offset(m, kept)) << "the compaction already done stays done";
    EXPECT_TRUE(holds(kept, 0x3C));
    EXPECT_TRUE(m.isvalid());
}

// The first arena allocation may fail and is retried once; when both attempts fail, creation
// raises OutOfMemory.
TEST_F(memoryarena, CreationTriesTheArenaTwice) {
    fakeheap::failallocations = 1;
    {
        memorymanager m(1000);
        EXPECT_NE(nullptr, m.base);
    }
    fakeheap::failallocations = 2;
    std::string message;
    EXPECT_TRUE(throwsnative<OutOfMemory>([] { memorymanager m(1000); }, &message));
    EXPECT_EQ("native(MPA)", message);
}

TEST_F(memoryarena, CapacityThatCannotGrowIsRejected) {
    // nextcapacity(9) and nextcapacity(0) return their input, so such an arena could never grow;
    // 10 grows to 11.
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([] { memorymanager m(9); }));
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([] { memorymanager m(0); }));
    memorymanager smallest(10);
    allocatedmemory a = smallest.allocatearray<1, 1>(10);
    // b starts at 16, a's end rounded to 8, so the arena must reach 26 bytes.
    allocatedmemory b = smallest.allocatearray<1, 1>(10);  // grows 10 -> 11 -> 12 ... until it fits
    EXPECT_TRUE(smallest.isvalid());
}

// releasestorage frees the arena memory even while handles remain: each handle keeps a block of
// length 0 with null data, and the manager then refuses new allocations with
// IllegalStateException.
TEST_F(memoryarena, ReleasedStorageEmptiesBlocksThatLiveOnDetached) {
    int32_t start = totalallocated;
    memorymanager m(1000);
    allocatedmemory a = m.allocatearray<4, 4>(10);
    allocatedmemory shared = a;
    allocatedmemory b = m.allocatearray<1, 1>(5);
    m.releasestorage();
    EXPECT_EQ(start, totalallocated);
    for (allocatedmemory* h : {&a, &shared, &b}) {
        EXPECT_FALSE(h->isnull());
        EXPECT_EQ(nullptr, h->data);
        EXPECT_EQ(0, h->block->length);
        EXPECT_EQ(0u, h->count<1>());
        EXPECT_TRUE(h->isvalid());
    }
    EXPECT_TRUE(m.isvalid());
    allocatedmemory more;
    EXPECT_TRUE(throwsnative<IllegalStateException>([&] { more = m.allocatearray<1, 1>(1); }));
    a.release();
    shared.release();
    b = allocatedmemory();
    EXPECT_EQ(start, totalallocated);
}

// When the manager is destroyed first, the surviving handle is detached, with null data and no
// owner, so its own destruction later leaves the fixture's totals balanced.
TEST_F(memoryarena, HandlesOutlivingTheirManagerAreSafe) {
    allocatedmemory survivor;
    {
        memorymanager m(1000);
        survivor = m.allocatearray<1, 1>(64);
    }
    EXPECT_EQ(nullptr, survivor.data);
    EXPECT_EQ(nullptr, survivor.block->owner);
}

// 100×4 = 400 bytes are cut to 40: the data stays put, count<4> becomes 10, 360 bytes leave
// totalallocated, and the arena end moves back to 40.
TEST_F(memoryarena, ShrinkingCutsTheBlockInPlace) {
    memorymanager m(1000);
    allocatedmemory a = m.allocatearray<4, 4>(100);
    int32_t before = totalallocated;
    void* data = a.data;
    a.shrink(40);
    EXPECT_EQ(data, a.data);
    EXPECT_EQ(40, a.block->length);
    EXPECT_EQ(10u, a.count<4>());
    EXPECT_EQ(before - 360, totalallocated);
    allocatedmemory b = m.allocatearray<1, 1>(8);
    EXPECT_EQ(40u, offset(m, b)) << "the next block goes behind the new end";
    EXPECT_TRUE(m.isvalid());
}

TEST_F(memoryarena, ShrinkingToALargerLengthEndsTheProcess) {
    // The threadsafe style runs the death test in a fresh process; the expected text is the
    // failing length check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto growbyshrinking = [] {
        memorymanager m(1000);
        allocatedmemory a = m.allocatearray<1, 1>(8);
        a.shrink(9);
    };
    EXPECT_DEATH(growbyshrinking(), "newlength<=length");
}

// outofspace may free and allocate blocks of the same manager, and that
// nested allocation may ask again.
TEST_F(memoryarena, OutOfSpaceMayReenterTheManager) {
    // a takes 0..400 and b 400..800, so 300 more does not fit and there is no gap to close.
    scriptedmanager m(1000);
    allocatedmemory a = m.allocatearray<1, 1>(400);
    allocatedmemory b = m.allocatearray<1, 1>(400);
    allocatedmemory nested;
    m.onoutofspace = [&] {
        // Acts only on its first call, so the nested allocation cannot set off the hook's work a
        // second time.
        if (!nested.isnull()) return;
        a.release();
        // Once a is released, compaction slides b to 0 and nested fits at 400..900, with no call
        // to outofspace.
        nested = m.allocatearray<1, 1>(500);  // fits after a compaction
        fill(nested, 0xEE);
    };
    fill(b, 0xBB);
    allocatedmemory h = m.allocatearray<1, 1>(300);
    EXPECT_EQ(1, m.outofspacecalls);
    EXPECT_TRUE(holds(b, 0xBB));
    EXPECT_TRUE(holds(nested, 0xEE));
    // After the nested work, b is the first block and h, placed behind nested, is the last.
    EXPECT_EQ(b.block, m.firstblock);
    EXPECT_EQ(h.block, m.lastblock);
    EXPECT_TRUE(m.isvalid());
}

}  // namespace
