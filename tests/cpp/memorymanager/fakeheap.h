// A replaceable heap for the memory manager's tests: growth can be made to
// move the arena, to stay in place or to fail, and allocations can be made to
// fail, which the real heap under Linux overcommit never does.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "platform/support/aligned.h"
#include "rastel/util/memorymanager/heapstorage.h"
#include "rastel/util/memorymanager/memoryblock.h"

namespace fakeheap {

enum class growth { move, inplace, fail };

inline growth mode = growth::move;
inline int failallocations = 0;   // the next this many allocations fail
inline int reallocations = 0;     // growth requests seen
inline std::size_t inplaceroom = 4u << 20;  // room reserved per block in inplace mode
inline std::map<void*, std::size_t> blocks;  // live block -> usable bytes

inline void* allocate(std::size_t bytes, std::size_t alignment) {
    if (failallocations > 0) {
        --failallocations;
        return nullptr;
    }
    std::size_t room = mode == growth::inplace && bytes < inplaceroom ? inplaceroom : bytes;
    void* block = platform::alignedalloc(room, alignment);
    if (block != nullptr) blocks[block] = room;
    return block;
}

inline void release(void* block) {
    if (block == nullptr) return;
    EXPECT_EQ(1u, blocks.erase(block)) << "released a block the heap never gave";
    platform::alignedfree(block);
}

inline void* reallocate(void* block, std::size_t keep, std::size_t bytes, std::size_t alignment) {
    ++reallocations;
    if (mode == growth::fail) return nullptr;
    if (mode == growth::inplace && bytes <= blocks[block]) return block;
    // Allocated while the old block is still live, so the address differs.
    void* moved = platform::alignedalloc(bytes, alignment);
    if (moved == nullptr) return nullptr;
    blocks[moved] = bytes;
    std::memcpy(moved, block, keep);
    std::memset(block, 0xDD, keep);  // stale bytes must not be read again
    release(block);
    return moved;
}

inline const rastel::heapstorage storage{allocate, reallocate, release};

// Installs the fake heap for one test and checks that the test gave back
// every heap block and every byte it counted.
class fixture : public ::testing::Test {
protected:
    void SetUp() override {
        mode = growth::move;
        failallocations = 0;
        reallocations = 0;
        blocks.clear();
        startingtotal = rastel::totalallocated;
    }
    void TearDown() override {
        EXPECT_TRUE(blocks.empty()) << blocks.size() << " heap blocks not released";
        EXPECT_EQ(startingtotal, rastel::totalallocated);
    }

    rastel::heapstoragescope scope{storage};
    int32_t startingtotal = 0;
};

}  // namespace fakeheap
