// Typed allocations, arrays of handles and aligned buffers.
#include <gtest/gtest.h>

#include <string>

#include "fakeheap.h"
#include "rastel/util/memorymanager/alignedbuffer.h"
#include "rastel/util/memorymanager/allocatedmemoryarray.h"
#include "rastel/util/memorymanager/memorymanager.h"
#include "support/nativethrow.h"

using namespace rastel;

namespace {

using memorytyped = fakeheap::fixture;

// One table row: an allocator for a fixed element size and alignment, the element count, the
// expected block length in bytes (count times size) and the alignment the data pointer must meet.
struct arraycase {
    const char* name;
    // A plain function pointer, so every template instantiation fits into one array of cases.
    allocatedmemory (*allocate)(memorymanager&, int32_t);
    int32_t count;
    int32_t length;
    uintptr_t alignment;
};

// Wraps the template call so each size and alignment pair becomes an ordinary function with the
// same signature.
template <uint32_t bytes, uint32_t alignment>
allocatedmemory typed(memorymanager& m, int32_t count) {
    return m.allocatearray<bytes, alignment>(count);
}

TEST_F(memorytyped, ArraysHaveTheirLengthAndAtLeastEightByteAlignment) {
    // The lengths are count times element size, for example <12,4> with 3 elements gives 36; only
    // <16,16> asks for more than 8-byte alignment, and a count of 0 still has to give a non-null
    // handle of length 0.
    const arraycase cases[] = {
        {"<1,1>", typed<1, 1>, 7, 7, 8},       {"<2,2>", typed<2, 2>, 5, 10, 8},
        {"<3,1>", typed<3, 1>, 5, 15, 8},      {"<4,4>", typed<4, 4>, 3, 12, 8},
        {"<8,4>", typed<8, 4>, 2, 16, 8},      {"<12,2>", typed<12, 2>, 2, 24, 8},
        {"<12,4>", typed<12, 4>, 3, 36, 8},    {"<16,16>", typed<16, 16>, 3, 48, 16},
        {"<24,4>", typed<24, 4>, 1, 24, 8},    {"<36,4>", typed<36, 4>, 1, 36, 8},
        {"<44,4>", typed<44, 4>, 1, 44, 8},    {"<56,4>", typed<56, 4>, 1, 56, 8},
        {"<1,1> of 0", typed<1, 1>, 0, 0, 8},
    };
    memorymanager m(4096);
    // The 1-byte block makes the next array start behind an odd end, so the alignment check below
    // really tests the rounding.
    allocatedmemory odd = m.allocatearray<1, 1>(1);  // every array starts behind an odd end
    for (const arraycase& c : cases) {
        allocatedmemory h = c.allocate(m, c.count);
        EXPECT_FALSE(h.isnull()) << c.name;
        EXPECT_EQ(c.length, h.block->length) << c.name;
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(h.data) % c.alignment) << c.name;
        // A fresh handle must be linked into its block's list of handles, and the list must point
        // back at the block.
        EXPECT_EQ(h.block, h.block->firsthandle->block) << c.name;
        EXPECT_EQ(&h, h.block->lasthandle) << c.name << ": the result is the block's only handle";
        EXPECT_EQ(h.block->firsthandle, h.block->lasthandle) << c.name;
        // Assigning a new 1-byte block drops odd's old one and puts another odd end in front of
        // the next case.
        odd = m.allocatearray<1, 1>(1);
    }
    EXPECT_TRUE(m.isvalid());
}

TEST_F(memorytyped, CountDividesTheLengthAsUnsigned) {
    memorymanager m(4096);
    allocatedmemory empty;
    // A null handle counts 0 elements instead of reading a missing block.
    EXPECT_EQ(0u, empty.count<12>());
    allocatedmemory records = m.allocatearray<12, 4>(3);
    EXPECT_EQ(3u, records.count<12>());
    allocatedmemory sixteen = m.allocatearray<16, 16>(1);
    // 16 bytes divided by a 12-byte element is 1 under unsigned integer division, so any remainder
    // is dropped.
    EXPECT_EQ(1u, sixteen.count<12>());
    EXPECT_EQ(0u, (m.allocatearray<1, 1>(0).count<1>()));
}

TEST_F(memorytyped, CountTimesSizeIsCheckedIn64Bits) {
    memorymanager m(4096);
    allocatedmemory h;
    std::string message;
    // A negative count is rejected as an argument error before any size is computed.
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([&] { h = m.allocatearray<4, 4>(-1); }));
    // 0x20000000 x 16 wraps to 0 in 32 bits
    EXPECT_TRUE(throwsnative<OutOfMemory>([&] { h = m.allocatearray<16, 16>(0x20000000); }, &message));
    // The OutOfMemory message carries the number the manager reports for this request.
    EXPECT_EQ("native(MPR: 8388608)", message);
    // 56 times 40000000 is 2240000000, above the largest signed 32-bit value, so only a 64-bit
    // product shows that the request is too large.
    EXPECT_TRUE(throwsnative<OutOfMemory>([&] { h = m.allocatearray<56, 4>(40000000); }));
    EXPECT_TRUE(h.isnull());
    // None of the refused requests left a block in the manager's list.
    EXPECT_EQ(nullptr, m.firstblock);
}

TEST_F(memorytyped, CopyElementsCopiesOrEmpties) {
    memorymanager m(4096);
    allocatedmemory source = m.allocatearray<12, 4>(4);
    allocatedmemory destination = m.allocatearray<12, 4>(4);
    for (int i = 0; i < 12; ++i) source.as<int32_t>()[i] = i + 1;
    std::memset(destination.data, 0, 48);
    // Three elements of 12 bytes are 36 bytes, that is, the first 9 int32 values; the last 3 must
    // stay 0.
    allocatedmemory::copyelements<12>(3, destination, source);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(i + 1, destination.as<int32_t>()[i]);
    for (int i = 9; i < 12; ++i) EXPECT_EQ(0, destination.as<int32_t>()[i]) << "only count elements";

    allocatedmemory::copyelements<12>(0, destination, source);
    EXPECT_EQ(1, destination.as<int32_t>()[0]) << "count 0 copies nothing";

    int32_t before = totalallocated;
    allocatedmemory nothing;
    // Copying from a null source empties the destination no matter the count; because the
    // destination held its 48-byte block alone, the total drops by 48.
    allocatedmemory::copyelements<16>(5, destination, nothing);
    EXPECT_TRUE(destination.isnull());
    EXPECT_EQ(before - 48, totalallocated) << "its only holder: the block was freed";
    EXPECT_TRUE(m.isvalid());
}

TEST_F(memorytyped, HandleArraysMoveOnAssignment) {
    memorymanager m(4096);
    allocatedmemory kept = m.allocatearray<4, 4>(2);
    // Starts with three null handles.
    allocatedmemoryarray glyphs(3);
    glyphs[0] = m.allocatearray<1, 1>(10);  // held only here
    glyphs[1] = kept;                       // shared with kept
    EXPECT_TRUE(glyphs[2].isnull());
    int32_t before = totalallocated;

    allocatedmemoryarray replacement(2);
    replacement[0] = m.allocatearray<1, 1>(20);
    // The move assignment first releases the old handles, so the 10-byte block it alone held is
    // freed and the shared block loses only one holder; replacement is left with no handles and a
    // count of 0.
    glyphs = std::move(replacement);
    EXPECT_EQ(2, glyphs.count);
    EXPECT_EQ(0, replacement.count);
    EXPECT_EQ(nullptr, replacement.handles);
    // The 20-byte block was allocated after before was read, hence the +20.
    EXPECT_EQ(before - 10 + 20, totalallocated) << "the block held nowhere else was freed";
    EXPECT_FALSE(kept.isnull());
    EXPECT_EQ(kept.block->firsthandle, kept.block->lasthandle) << "the shared one lost a holder only";
    EXPECT_EQ(20, glyphs[0].block->length);
    EXPECT_TRUE(m.isvalid());
}

TEST_F(memorytyped, DestroyingAHandleArrayKeepsSharedBlocks) {
    memorymanager m(4096);
    allocatedmemory outside;
    {
        allocatedmemoryarray glyphs(2);
        glyphs[0] = m.allocatearray<1, 1>(16);
        glyphs[1] = m.allocatearray<1, 1>(16);
        // The copy gives the second block a holder outside the array, so the array's destruction
        // at the end of the scope must leave that block alone.
        outside = glyphs[1];
    }
    EXPECT_FALSE(outside.isnull());
    // After the scope only the shared block remains, and it is both the first and the last block
    // in the manager's list.
    EXPECT_EQ(outside.block, m.firstblock) << "the unshared block went with the array";
    EXPECT_EQ(outside.block, m.lastblock);
    EXPECT_TRUE(m.isvalid());
}

TEST_F(memorytyped, HeapArraysRaiseSiaWhenTheirBlockCannotBeHad) {
    std::string message;
    // Makes the next heap allocation fail; it is set again before the buffer so that the second
    // constructor also meets a failure.
    fakeheap::failallocations = 1;
    EXPECT_TRUE(throwsnative<OutOfMemory>([] { allocatedmemoryarray a(4); }, &message));
    EXPECT_EQ("native(SIA)", message);
    fakeheap::failallocations = 1;
    EXPECT_TRUE(throwsnative<OutOfMemory>([] { alignedbuffer<int32_t> b(4); }, &message));
    EXPECT_EQ("native(SIA)", message);
    // 0x7FFFFFFF elements cannot be had, so both containers raise OutOfMemory; a negative count is
    // an argument error instead.
    EXPECT_TRUE(throwsnative<OutOfMemory>([] { allocatedmemoryarray a(0x7FFFFFFF); }));
    EXPECT_TRUE(throwsnative<OutOfMemory>([] { alignedbuffer<void*> b(0x7FFFFFFF); }));
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([] { allocatedmemoryarray a(-1); }));
    EXPECT_TRUE(throwsnative<IllegalArgumentException>([] { alignedbuffer<int32_t> b(-1); }));
}

TEST_F(memorytyped, AlignedBuffersStartZeroAndReleaseOnce) {
    // A new buffer must read as all zero, which the loop checks element by element.
    alignedbuffer<int32_t> values(100);
    for (int32_t i = 0; i < values.count; ++i) ASSERT_EQ(0, values[i]);
    // Pointer elements check the zeroing on 8-byte slots as well as on 4-byte ones.
    alignedbuffer<void*> pointers(3);  // tile pointers take 8 bytes
    EXPECT_EQ(nullptr, pointers[2]);
    values.release();
    // A second release must be harmless: the elements stay null and the count keeps its value.
    values.release();
    EXPECT_EQ(nullptr, values.elements);
    EXPECT_EQ(100, values.count) << "the count stays";
}

}  // namespace
