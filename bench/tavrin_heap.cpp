// The numbered-buffer heap against glibc: allocate/free of small buffers and
// lookups by ID with 10, 1,000 and 100,000 live buffers, and compaction
// against a memmove of the same bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/ratioreporter.h"
#include "tavrin/memory/heap/nativeheap.h"

using tavrin::memory::heap::NativeHeap;

namespace {

constexpr unsigned int smallsize = 32;
// Room after the live buffers: a compaction every slack / smallsize pairs.
constexpr unsigned int slack = 1u << 20;

struct LiveHeap {
    explicit LiveHeap(unsigned int live) : heap(live * smallsize + slack) {
        for (unsigned int i = 0; i < live; ++i) ids.push_back(heap.allocateBuffer(smallsize, false));
    }
    NativeHeap heap;
    std::vector<unsigned int> ids;
};

// Allocate then free one small buffer. Freed bytes come back only by
// compaction, which moves every live buffer: its cost is spread over the pairs.
void HeapAllocateFree(benchmark::State& state) {
    LiveHeap live(static_cast<unsigned int>(state.range(0)));
    for (auto _ : state) {
        const unsigned int id = live.heap.allocateBuffer(smallsize, false);
        benchmark::DoNotOptimize(id);
        live.heap.deallocateBuffer(id);
    }
    state.SetItemsProcessed(state.iterations());
}

void MallocFree(benchmark::State& state) {
    std::vector<void*> blocks;
    for (int64_t i = 0; i < state.range(0); ++i) blocks.push_back(std::malloc(smallsize));
    for (auto _ : state) {
        void* p = std::malloc(smallsize);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
    for (void* p : blocks) std::free(p);
    state.SetItemsProcessed(state.iterations());
}

// A lookup walks the bucket of the ID's low 7 bits: live / 128 records deep.
void HeapLookup(benchmark::State& state) {
    LiveHeap live(static_cast<unsigned int>(state.range(0)));
    std::mt19937 random(1);
    std::vector<unsigned int> order(4096);
    for (auto& id : order) id = live.ids[random() % live.ids.size()];
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(live.heap.getBufferAddress(order[next]));
        next = (next + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}

// Every other buffer freed, then one request that only fits after sliding the
// survivors down. Timed by hand around the compacting request alone. The
// buffers are written when allocated, as the peer's bytes are: a fresh arena's
// pages would otherwise be first touched, and faulted in, by the compaction.
void HeapCompaction(benchmark::State& state) {
    const unsigned int count = static_cast<unsigned int>(state.range(0));
    const unsigned int capacity = count * smallsize;
    for (auto _ : state) {
        NativeHeap heap(capacity);
        for (unsigned int i = 0; i < count; ++i) heap.allocateBuffer(smallsize, true);
        // Freed through the records: by ID each free would search a bucket of
        // count / 128 records, and the set-up would outlast the run.
        std::vector<NativeHeap::NativeBuffer*> records;
        for (auto it = heap.buffers.iterator(); it.current != nullptr; it.next()) records.push_back(it.element());
        for (unsigned int i = 0; i < count; i += 2) heap.deallocateBuffer(records[i]);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(heap.allocateBuffer(smallsize, false));
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{count / 2} * smallsize);
}

// The bytes a compaction moves, moved by one memmove.
void MemmoveSameBytes(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0)) / 2 * smallsize;
    std::vector<unsigned char> arena(bytes + smallsize);
    for (auto _ : state) {
        std::memmove(arena.data(), arena.data() + smallsize, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}

}  // namespace

BENCHMARK(HeapAllocateFree)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(MallocFree)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(HeapLookup)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(HeapCompaction)->Arg(1000)->Arg(100000)->UseManualTime();
BENCHMARK(MemmoveSameBytes)->Arg(1000)->Arg(100000);

int main(int argc, char** argv) {
    ratioreporter reporter("ratios (heap / glibc, below 1 is faster):",
                           {{"HeapAllocateFree", {"MallocFree"}}, {"HeapCompaction", {"MemmoveSameBytes"}}});
    return runwithratios(argc, argv, reporter);
}
