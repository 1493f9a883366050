// The heap's allocation, compaction, lookup and failure cases.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "support/cappedchild.h"
#include "heapcheck.h"
#include "tavrin/jni/exception.h"
#include "tavrin/memory/heap/nativeheap.h"

using tavrin::memory::heap::NativeHeap;

namespace {

// True only when allocateBuffer throws OutOfMemory, whose message must also be null; on success it
// returns false and the buffer stays allocated. Other exceptions propagate.
bool outofmemory(NativeHeap& heap, unsigned int size) {
    try {
        heap.allocateBuffer(size, false);
    } catch (tavrin::jni::OutOfMemory& e) {
        EXPECT_EQ(nullptr, e.message);
        return true;
    }
    return false;
}

}  // namespace

// Run in a fresh process by FirstIdOfTheProcessIsZero: nothing has allocated yet.
TEST(TavrinHeapFreshProcess, DISABLED_FirstIdIsZeroAndHeapsShareTheNumbering) {
    // allocationCount is static, so both heaps draw IDs from one process-wide count.
    ASSERT_EQ(0u, NativeHeap::allocationCount);
    NativeHeap first(64), second(64);
    EXPECT_EQ(0u, first.allocateBuffer(8, false));
    EXPECT_EQ(1u, second.allocateBuffer(8, false));
    EXPECT_EQ(2u, first.allocateBuffer(8, false));
    EXPECT_NE(nullptr, first.getBufferAddress(2));
    // ID 2 is filed in first; second holds only ID 1, so its lookup misses.
    EXPECT_EQ(nullptr, second.getBufferAddress(2));  // IDs belong to one heap
}

TEST(TavrinHeap, FirstIdOfTheProcessIsZero) {
    // Re-runs this test binary through /proc/<pid>/exe, filtered to the disabled test, so it
    // starts in a process whose count is still 0; std::system returns 0 only when that child
    // passes.
    std::string command = "/proc/" + std::to_string(getpid()) + "/exe" +
                          " --gtest_also_run_disabled_tests"
                          " --gtest_filter=TavrinHeapFreshProcess.* >/dev/null 2>&1";
    EXPECT_EQ(0, std::system(command.c_str()));
}

TEST(TavrinHeap, BumpsTheCursorAndZeroesOnRequest) {
    NativeHeap heap(100);
    // Filling with 0xAB makes zeroed bytes distinguishable from untouched ones.
    std::memset(heap.base, 0xAB, 100);
    const unsigned int a = heap.allocateBuffer(10, true);
    const unsigned int b = heap.allocateBuffer(20, false);
    EXPECT_EQ(a + 1, b);
    EXPECT_EQ(heap.base, heap.getBufferAddress(a));
    EXPECT_EQ(heap.base + 10, heap.getBufferAddress(b));
    EXPECT_EQ(heap.base + 30, heap.cursor);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(0, heap.getBufferAddress(a)[i]);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(0xAB, heap.getBufferAddress(b)[i]);  // not cleared
    expectvalidheap(heap);
}

TEST(TavrinHeap, ExactFitAndSizeZeroAtTheEnd) {
    NativeHeap heap(64);
    const unsigned int full = heap.allocateBuffer(64, true);  // exactly the remaining bytes
    EXPECT_EQ(heap.base + 64, heap.cursor);
    const unsigned int empty = heap.allocateBuffer(0, true);
    EXPECT_EQ(full + 1, empty);
    EXPECT_EQ(heap.base + 64, heap.getBufferAddress(empty));  // one past the arena
    // After the exact fit no byte is left, so 1 byte fails even though a 0-byte buffer was just
    // added.
    EXPECT_TRUE(outofmemory(heap, 1));
    expectvalidheap(heap);
}

TEST(TavrinHeap, CompactionSlidesLiveBuffersDownInOrder) {
    NativeHeap heap(100);
    const unsigned int first = heap.allocateBuffer(30, false);
    const unsigned int second = heap.allocateBuffer(30, false);
    const unsigned int third = heap.allocateBuffer(30, false);
    std::memset(heap.getBufferAddress(second), 2, 30);
    std::memset(heap.getBufferAddress(third), 3, 30);
    heap.deallocateBuffer(first);
    EXPECT_EQ(heap.base + 90, heap.cursor);  // freeing never moves the cursor back

    // Only 10 bytes remain at the end, but 40 are free once the freed 30 are reclaimed, so the
    // heap compacts: second moves to 0, third to 30, fourth lands at 60, and the cursor reaches
    // 100.
    const unsigned int fourth = heap.allocateBuffer(40, false);  // 10 left at the end
    EXPECT_EQ(heap.base, heap.getBufferAddress(second));
    EXPECT_EQ(heap.base + 30, heap.getBufferAddress(third));
    EXPECT_EQ(heap.base + 60, heap.getBufferAddress(fourth));
    EXPECT_EQ(heap.base + 100, heap.cursor);
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(2, heap.getBufferAddress(second)[i]);
        ASSERT_EQ(3, heap.getBufferAddress(third)[i]);
    }
    // Not zeroed: the new buffer starts with the old bytes of the third.
    EXPECT_EQ(3, heap.getBufferAddress(fourth)[0]);
    expectvalidheap(heap);
}

TEST(TavrinHeap, FreedBytesComeBackOnlyThroughCompaction) {
    NativeHeap heap(64);
    const unsigned int a = heap.allocateBuffer(16, false);
    const unsigned int last = heap.allocateBuffer(16, false);
    heap.deallocateBuffer(last);
    EXPECT_EQ(heap.base + 32, heap.cursor);
    const unsigned int next = heap.allocateBuffer(16, false);
    EXPECT_EQ(heap.base + 32, heap.getBufferAddress(next));  // placed after, not reused
    heap.deallocateBuffer(next);
    // Cursor is at 48 with 16 bytes left; 48 fits in 64 - 16 live bytes, so compaction moves a to
    // base and the cursor ends at 64.
    heap.allocateBuffer(48, false);  // needs the freed bytes: compacts
    EXPECT_EQ(heap.base, heap.getBufferAddress(a));
    EXPECT_EQ(heap.base + 64, heap.cursor);
}

TEST(TavrinHeap, FailedRequestLeavesTheHeapCompactedAndNoIdUsed) {
    NativeHeap heap(100);
    const unsigned int a = heap.allocateBuffer(40, false);
    const unsigned int b = heap.allocateBuffer(40, false);
    heap.deallocateBuffer(a);
    const unsigned int count = NativeHeap::allocationCount;
    // 61 exceeds 100 - 40 live bytes, so it fails, yet b has already slid to base and the cursor
    // to 40; the next 60-byte request fits exactly and gets the ID the failed one did not use.
    EXPECT_TRUE(outofmemory(heap, 61));
    EXPECT_EQ(count, NativeHeap::allocationCount);
    EXPECT_EQ(heap.base, heap.getBufferAddress(b));
    EXPECT_EQ(heap.base + 40, heap.cursor);
    EXPECT_EQ(count, heap.allocateBuffer(60, false));
    expectvalidheap(heap);
}

TEST(TavrinHeap, FitTestCannotWrap) {
    NativeHeap heap(100);
    heap.allocateBuffer(50, false);
    // (cursor - base) + size would wrap to a small number for these sizes.
    for (unsigned int size : {0xFFFFFFFFu, 0xFFFFFFCEu, 0xFFFFFFF0u, 0x80000000u, 51u}) {
        EXPECT_TRUE(outofmemory(heap, size)) << size;
    }
    EXPECT_EQ(heap.base + 50, heap.cursor);
    expectvalidheap(heap);
}

TEST(TavrinHeap, UnknownAndFreedIdsAreIgnored) {
    NativeHeap heap(64);
    const unsigned int a = heap.allocateBuffer(8, false);
    EXPECT_EQ(nullptr, heap.getBufferAddress(a + 1000));
    heap.deallocateBuffer(a + 1000);
    heap.deallocateBuffer(a);
    heap.deallocateBuffer(a);  // second time: nothing
    EXPECT_EQ(nullptr, heap.getBufferAddress(a));
    EXPECT_TRUE(heap.buffers.isEmpty());
    expectvalidheap(heap);
}

TEST(TavrinHeap, RepeatedIdAfterTheCountWrapsFindsTheFirstBuffer) {
    // Once the process-wide count has gone round, an ID can name two live
    // buffers; the one filed first is the one found and freed first.
    NativeHeap heap(64);
    const unsigned int saved = NativeHeap::allocationCount;
    // Starting at the maximum, this allocation gets 0xFFFFFFFF and the next gets 0.
    NativeHeap::allocationCount = 0xFFFFFFFFu;
    const unsigned int older = heap.allocateBuffer(8, false);
    heap.allocateBuffer(8, false);  // ID 0: the count wrapped
    // Rewinding the count hands out older's ID again, giving two live buffers with one ID: at base
    // and at base + 16.
    NativeHeap::allocationCount = older;
    ASSERT_EQ(older, heap.allocateBuffer(8, false));
    EXPECT_EQ(heap.base, heap.getBufferAddress(older));
    // The first free removes the record at base, after which the lookup finds the one at base +
    // 16.
    heap.deallocateBuffer(older);
    EXPECT_EQ(heap.base + 16, heap.getBufferAddress(older));
    heap.deallocateBuffer(older);
    EXPECT_EQ(nullptr, heap.getBufferAddress(older));
    // Restores the count so later tests in this process keep their numbering.
    NativeHeap::allocationCount = saved;
    expectvalidheap(heap);
}

TEST(TavrinHeap, CompactionMovesRunsOfNeighboursTogether) {
    // Runs of one, two and three live buffers behind gaps of different sizes.
    NativeHeap heap(200);
    const unsigned int sizes[] = {5, 7, 3, 11, 2, 13, 1, 4, 6, 9};
    const bool keep[] = {false, true, false, true, true, false, false, true, true, true};
    unsigned int ids[10];
    for (int i = 0; i < 10; ++i) {
        ids[i] = heap.allocateBuffer(sizes[i], false);
        std::memset(heap.getBufferAddress(ids[i]), 'a' + i, sizes[i]);
    }
    for (int i = 0; i < 10; ++i) {
        if (!keep[i]) heap.deallocateBuffer(ids[i]);
    }
    // All ten sizes sum to 61, leaving 139 at the end; the kept ones sum to 39, so 161 fits
    // exactly, and only after compaction.
    heap.allocateBuffer(200 - 7 - 11 - 2 - 4 - 6 - 9, false);  // fits only after compaction
    unsigned int offset = 0;
    for (int i = 0; i < 10; ++i) {
        if (!keep[i]) continue;
        // Kept buffers must sit packed in allocation order at offsets 0, 7, 18, 20, 24 and 30,
        // each still filled with its own letter.
        ASSERT_EQ(heap.base + offset, heap.getBufferAddress(ids[i])) << i;
        for (unsigned int k = 0; k < sizes[i]; ++k) ASSERT_EQ('a' + i, heap.getBufferAddress(ids[i])[k]) << i;
        offset += sizes[i];
    }
    expectvalidheap(heap);
}

TEST(TavrinHeap, DestructorFreesEveryRecord) {
    // Under LeakSanitizer a record left behind fails the run.
    auto* heap = new NativeHeap(1000);
    for (int i = 0; i < 50; ++i) heap->allocateBuffer(10, i % 2 == 0);
    // One free before delete, so the destructor runs on a heap that has had a record removed.
    heap->deallocateBuffer(heap->buffers.start());
    delete heap;
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(TavrinHeap, ArenaThatCannotBeHadThrowsOutOfMemory) {
    // Expects status 0, which the lambda returns only when building a 0xFFFFFFFF-byte heap throws
    // OutOfMemory with a null message; 1 means construction succeeded, and 2 means a message was
    // set.
    EXPECT_EQ(0, exitstatusincappedchild([] {
        try {
            NativeHeap heap(0xFFFFFFFFu);
        } catch (tavrin::jni::OutOfMemory& e) {
            return e.message == nullptr ? 0 : 2;
        }
        return 1;
    }));
}
#endif
