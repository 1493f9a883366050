// Thousands of random allocate / free / share / shrink / compact / grow steps
// against a plain reference model. After every step every live block must
// keep its bytes and alignment, every handle must point at its block, the
// arena's invariants must hold and totalallocated must add up.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "fakeheap.h"
#include "rastel/util/memorymanager/memorymanager.h"
#include "support/nativethrow.h"

using namespace rastel;

namespace {

// One handle and what its block should hold; bytes is shared by every entry whose handle shares
// that block, so a shrink or rewrite through one entry updates what all of them expect.
struct entry {
    // Kept behind a unique_ptr so erasing from or growing the vector never moves the handle object
    // itself.
    std::unique_ptr<allocatedmemory> handle;
    uint32_t alignment;
    std::shared_ptr<std::vector<uint8_t>> bytes;  // shared by the handles of one block
};

class randommanager : public memorymanager {
public:
    randommanager(uint32_t capacity, std::mt19937& random, std::vector<entry>& live)
        : memorymanager(capacity), random(random), live(live) {}

    // Java's answer: sometimes it releases a few objects.
    void outofspace() override {
        ++outofspacecalls;
        // Erasing 0 to 3 entries destroys their handles in the middle of an allocation, freeing
        // any block whose last handle goes, so the manager is re-entered from the hook.
        int releases = std::uniform_int_distribution<int>(0, 3)(random);
        for (int i = 0; i < releases && !live.empty(); ++i) {
            size_t victim = std::uniform_int_distribution<size_t>(0, live.size() - 1)(random);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(victim));
        }
    }

    std::mt19937& random;
    std::vector<entry>& live;
    int outofspacecalls = 0;
};

class memorymodel : public fakeheap::fixture, public ::testing::WithParamInterface<unsigned> {
protected:
    // Besides checking each live handle, this counts the distinct blocks: the manager's list must
    // hold exactly that many, so no block outlives its last handle, and totalallocated must equal
    // the start plus their lengths.
    void check(const memorymanager& m, const std::vector<entry>& live, int step) {
        ASSERT_TRUE(m.isvalid()) << "step " << step;
        std::set<const memoryblock*> blocks;
        int64_t bytes = 0;
        for (const entry& e : live) {
            const allocatedmemory& h = *e.handle;
            ASSERT_FALSE(h.isnull()) << "step " << step;
            ASSERT_TRUE(h.isvalid()) << "step " << step;
            ASSERT_EQ(h.block->owner, &m);
            ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(h.data) % e.alignment) << "step " << step;
            ASSERT_EQ(static_cast<int32_t>(e.bytes->size()), h.block->length) << "step " << step;
            if (!e.bytes->empty()) {
                ASSERT_EQ(0, std::memcmp(h.data, e.bytes->data(), e.bytes->size())) << "step " << step;
            }
            // Shared blocks are counted once, by their first handle.
            if (blocks.insert(h.block).second) bytes += h.block->length;
        }
        size_t listed = 0;
        for (const memoryblock* b = m.firstblock; b != nullptr; b = b->next) ++listed;
        ASSERT_EQ(blocks.size(), listed) << "step " << step << ": a block without a live handle";
        ASSERT_EQ(startingtotal + bytes, totalallocated) << "step " << step;
    }
};

// The alignment is a template argument, so each table entry fixes one alignment; index i asks for
// 1 << i.
template <uint32_t alignment>
allocatedmemory allocatebytes(memorymanager& m, int32_t size) {
    return m.allocatearray<1, alignment>(size);
}

TEST_P(memorymodel, RandomStepsKeepEveryBlockIntact) {
    // Seeding from the test parameter makes every run repeatable.
    std::mt19937 random(GetParam());
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<entry> live;
    // A starting capacity between 2048 and 6143 bytes.
    randommanager m(2048 + static_cast<uint32_t>(pick(4096)), random, live);
    allocatedmemory (*allocators[])(memorymanager&, int32_t) = {
        allocatebytes<1>, allocatebytes<2>, allocatebytes<4>, allocatebytes<8>,
        allocatebytes<16>, allocatebytes<32>, allocatebytes<64>, allocatebytes<128>};
    int failures = 0, grows = 0;

    for (int step = 0; step < 4000; ++step) {
        int action = pick(100);
        // The live set may grow through the run, so the arena keeps growing.
        if (live.size() > 20 + static_cast<size_t>(step / 40)) action = 50;
        if (action < 40 || live.empty()) {
            // Allocate; now and then the arena must not grow.
            int which = pick(8);
            // One size in eight is zero; the largest possible size grows with the step count.
            int32_t size = pick(8) == 0 ? 0 : pick(200 + step / 4);
            // Only allocations run with growth set to fail may raise OutOfMemory, and a failed one
            // must leave the handle null.
            bool mayfail = pick(6) == 0;
            fakeheap::mode = mayfail ? fakeheap::growth::fail
                                     : (pick(2) ? fakeheap::growth::move : fakeheap::growth::inplace);
            uint32_t capacity = m.capacity;
            auto handle = std::make_unique<allocatedmemory>();
            bool failed = throwsnative<OutOfMemory>([&] { *handle = allocators[which](m, size); });
            if (m.capacity != capacity) ++grows;
            if (failed) {
                ASSERT_TRUE(mayfail);
                ASSERT_TRUE(handle->isnull());
                ++failures;
            } else {
                auto bytes = std::make_shared<std::vector<uint8_t>>(size);
                for (auto& b : *bytes) b = static_cast<uint8_t>(random());
                if (size != 0) std::memcpy(handle->data, bytes->data(), bytes->size());
                // The expected alignment is max(8, 1 << which), matching the at-least-eight rule.
                live.push_back({std::move(handle), std::max(8u, 1u << which), bytes});
            }
        } else if (action < 65) {
            live.erase(live.begin() + pick(static_cast<int>(live.size())));
        } else if (action < 75) {
            const entry& e = live[pick(static_cast<int>(live.size()))];
            // A copy shares both the block and the expected bytes.
            live.push_back({std::make_unique<allocatedmemory>(*e.handle), e.alignment, e.bytes});
        } else if (action < 80) {
            // Assignment replaces (and maybe frees) the target's block.
            entry& to = live[pick(static_cast<int>(live.size()))];
            const entry& from = live[pick(static_cast<int>(live.size()))];
            *to.handle = *from.handle;
            to.alignment = from.alignment;
            to.bytes = from.bytes;
        } else if (action < 87) {
            entry& e = live[pick(static_cast<int>(live.size()))];
            int32_t length = static_cast<int32_t>(e.bytes->size());
            // The new length is drawn from 0 to the current length inclusive, so shrinking never
            // asks for more.
            int32_t newlength = length == 0 ? 0 : pick(length + 1);
            e.handle->shrink(newlength);
            e.bytes->resize(static_cast<size_t>(newlength));
        } else if (action < 92) {
            m.compact();
        } else {
            // Rewrites a block through one handle; the shared model bytes make every other handle
            // of the block expect the new values.
            entry& e = live[pick(static_cast<int>(live.size()))];
            for (auto& b : *e.bytes) b = static_cast<uint8_t>(random());
            if (!e.bytes->empty()) std::memcpy(e.handle->data, e.bytes->data(), e.bytes->size());
        }
        check(m, live, step);
        // An ASSERT failure returns only from check, so the loop has to stop here.
        if (HasFatalFailure()) return;
    }
    // The run did reach the interesting paths.
    EXPECT_GT(m.outofspacecalls, 0);
    EXPECT_GT(grows, 0);
    EXPECT_GT(failures, 0);
    // Clearing the model drops every handle, after which the arena must hold no blocks.
    live.clear();
    EXPECT_EQ(nullptr, m.firstblock);
}

// Five seeds give five independent random runs.
INSTANTIATE_TEST_SUITE_P(seeds, memorymodel, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
