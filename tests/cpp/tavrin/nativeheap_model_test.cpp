// Random allocate / free / compaction-forcing sequences against a reference
// model of the heap: after every step every live buffer is found by its ID,
// holds its bytes, and sits where the model says.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <vector>

#include "heapcheck.h"
#include "tavrin/jni/exception.h"
#include "tavrin/memory/heap/nativeheap.h"

using tavrin::memory::heap::NativeHeap;

namespace {

// One buffer the model expects: its start in bytes from the heap's base, and the bytes the test
// wrote into it, which expectmatches compares against heap memory.
struct ModelBuffer {
    size_t offset;  // from base
    std::vector<unsigned char> bytes;
};

// Reference heap: a bump cursor plus the live buffers keyed by ID, so map order is address order
// until a compaction happens.
class HeapModel {
public:
    explicit HeapModel(unsigned int capacity) : capacity(capacity) {}

    // The outcome the heap must show for a request of size bytes.
    enum class Outcome { bump, compact, fail };

    // Bump if the request fits between cursor and capacity; otherwise compact if it fits once live
    // buffers are packed; else fail. Example: capacity 100, cursor 90, 60 bytes live: size 30
    // gives compact, size 41 gives fail. The cursor and livebytes never exceed capacity, so
    // neither subtraction wraps.
    Outcome predict(unsigned int size) const {
        if (size <= capacity - cursor) return Outcome::bump;
        return size <= capacity - livebytes() ? Outcome::compact : Outcome::fail;
    }

    // Packs live buffers from offset 0 in ascending-ID order and leaves the cursor at their total;
    // runsequence calls it for failing requests too, because a failed request also leaves the real
    // heap compacted.
    void compact() {
        cursor = 0;
        for (auto& [id, buffer] : live) {  // IDs ascend in allocation order
            buffer.offset = cursor;
            cursor += buffer.bytes.size();
        }
    }

    size_t livebytes() const {
        size_t total = 0;
        for (const auto& entry : live) total += entry.second.bytes.size();
        return total;
    }

    unsigned int capacity;
    size_t cursor = 0;
    std::map<unsigned int, ModelBuffer> live;
};

// Walks the heap's record iterator in step with model.live, so the same IDs must appear in the
// same order, each at the model's address with the model's bytes; the final null check rejects
// extra records. A fatal ASSERT here only leaves this helper, which is why runsequence checks
// HasFatalFailure.
void expectmatches(const NativeHeap& heap, const HeapModel& model) {
    expectvalidheap(heap);
    ASSERT_EQ(heap.base + model.cursor, heap.cursor);
    auto it = heap.buffers.iterator();
    for (const auto& [id, buffer] : model.live) {
        ASSERT_NE(nullptr, it.current);
        ASSERT_EQ(id, static_cast<const tavrin::datastruct::Hashable<0>*>(it.element())->key);
        it.next();
        // getBufferAddress is not const, hence the const_cast on a heap this helper only reads.
        unsigned char* address = const_cast<NativeHeap&>(heap).getBufferAddress(id);
        ASSERT_EQ(heap.base + buffer.offset, address) << "id " << id;
        // Empty buffers skip memcmp, since an empty vector's data() may be null.
        ASSERT_TRUE(buffer.bytes.empty() || std::memcmp(address, buffer.bytes.data(), buffer.bytes.size()) == 0)
            << "id " << id;
    }
    ASSERT_EQ(nullptr, it.current);
}

void runsequence(unsigned int seed, unsigned int capacity, int steps) {
    std::mt19937 random(seed);
    // Yields a value in [0, n); n must be nonzero.
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    NativeHeap heap(capacity);
    HeapModel model(capacity);
    std::vector<unsigned int> freed;
    int compactions = 0, failures = 0;

    for (int step = 0; step < steps; ++step) {
        // op 0–29 allocates a small buffer, 30–39 one up to half the capacity, 40–84 frees a
        // random live buffer, and 85–99 probes a freed ID; with nothing live it always allocates.
        const size_t op = below(100);
        if (op < 40 || model.live.empty()) {
            // Small buffers, sometimes empty ones; larger ones force compaction.
            unsigned int size = op < 30 ? static_cast<unsigned int>(below(capacity / 16 + 1))
                                        : static_cast<unsigned int>(below(capacity / 2 + 1));
            const bool zero = below(2) == 0;
            const HeapModel::Outcome outcome = model.predict(size);
            // The ID a request should get is the process-wide count before the call; a failed
            // request must leave the count unchanged.
            const unsigned int expectedid = NativeHeap::allocationCount;
            if (outcome == HeapModel::Outcome::compact) ++compactions;
            if (outcome != HeapModel::Outcome::bump) model.compact();
            if (outcome == HeapModel::Outcome::fail) {
                ++failures;
                EXPECT_THROW(heap.allocateBuffer(size, zero), tavrin::jni::OutOfMemory);
                ASSERT_EQ(expectedid, NativeHeap::allocationCount);
            } else {
                const unsigned int id = heap.allocateBuffer(size, zero);
                ASSERT_EQ(expectedid, id);
                // After a compaction the model cursor equals the live total, which is where the
                // heap places the new buffer.
                ModelBuffer buffer{model.cursor, std::vector<unsigned char>(size)};
                unsigned char* address = heap.getBufferAddress(id);
                if (zero) {
                    for (unsigned int i = 0; i < size; ++i) ASSERT_EQ(0, address[i]);
                }
                // Random contents per buffer make a misplaced or overlapping move show up as a
                // byte mismatch; the size-0 guard skips memcpy for empty buffers.
                for (auto& byte : buffer.bytes) byte = static_cast<unsigned char>(random());
                if (size != 0) std::memcpy(address, buffer.bytes.data(), size);
                model.cursor += size;
                model.live.emplace(id, std::move(buffer));
            }
        } else if (op < 85) {
            auto victim = std::next(model.live.begin(), static_cast<long>(below(model.live.size())));
            heap.deallocateBuffer(victim->first);
            freed.push_back(victim->first);
            model.live.erase(victim);
        } else if (!freed.empty()) {
            // Stale IDs: lookups find nothing, frees do nothing.
            const unsigned int stale = freed[below(freed.size())];
            EXPECT_EQ(nullptr, heap.getBufferAddress(stale));
            heap.deallocateBuffer(stale);
        }
        expectmatches(heap, model);
        // Stops the sequence at the first fatal failure and records seed and step so the run can
        // be replayed.
        if (testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "seed " << seed << " step " << step;
            return;
        }
    }
    // Checks that the random mix actually exercised compaction and failure.
    EXPECT_GT(compactions, steps / 50) << "the sequence should compact often";
    EXPECT_GT(failures, 0);
}

}  // namespace

TEST(TavrinHeapModel, RandomSequencesKeepEveryLiveBufferIntact) {
    for (unsigned int seed = 1; seed <= 8; ++seed) runsequence(seed, 4096, 3000);
}

// With capacity 48, small sizes are 0..3 (48/16 + 1 = 4), so many buffers are empty; large ones
// reach 24.
TEST(TavrinHeapModel, TinyArenaWithManyEmptyBuffers) {
    for (unsigned int seed = 100; seed < 104; ++seed) runsequence(seed, 48, 2000);
}
