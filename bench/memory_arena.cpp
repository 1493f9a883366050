// The renderer's arena of movable blocks against glibc in the same run:
// allocate/free of small blocks against malloc/free, and a full compaction of
// a fragmented arena against a memmove of the same bytes to the same places.
// The ratios (arena time / peer time) are printed after the table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/ratioreporter.h"
#include "rastel/util/memorymanager/memorymanager.h"

using namespace rastel;

namespace {

// Sizes of small blocks, 16 to 128 bytes, the same sequence for both sides.
std::vector<int32_t> smallsizes(size_t count) {
    std::mt19937 random(7);
    std::vector<int32_t> sizes(count);
    for (auto& s : sizes) s = 16 + static_cast<int32_t>(random() % 113);
    return sizes;
}

// A batch of small blocks allocated, then freed in allocation order.
void ArenaAllocateFree(benchmark::State& state) {
    const auto sizes = smallsizes(static_cast<size_t>(state.range(0)));
    memorymanager arena(static_cast<uint32_t>(sizes.size() * 136));
    std::vector<allocatedmemory> handles(sizes.size());
    for (auto _ : state) {
        for (size_t i = 0; i < sizes.size(); ++i) handles[i] = arena.allocatearray<1, 1>(sizes[i]);
        for (auto& h : handles) h.release();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void MallocFree(benchmark::State& state) {
    const auto sizes = smallsizes(static_cast<size_t>(state.range(0)));
    std::vector<void*> blocks(sizes.size());
    for (auto _ : state) {
        for (size_t i = 0; i < sizes.size(); ++i) blocks[i] = std::malloc(static_cast<size_t>(sizes[i]));
        benchmark::DoNotOptimize(blocks.data());
        for (void* b : blocks) std::free(b);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Blocks of 64 to 1024 bytes at alignment 8 or 16, every other one freed.
// The survivors are written last, as the peer's bytes are by its previous
// rounds: both move bytes that are as recently touched.
struct fragmented {
    explicit fragmented(int32_t count) : arena(static_cast<uint32_t>(count) * 1040), handles(static_cast<size_t>(count)) {
        std::mt19937 random(11);
        for (auto& h : handles) {
            int32_t size = 64 + static_cast<int32_t>(random() % 961);
            h = random() % 2 ? arena.allocatearray<1, 8>(size) : arena.allocatearray<16, 16>(size / 16);
        }
        for (size_t i = 0; i < handles.size(); i += 2) handles[i].release();
        for (size_t i = 1; i < handles.size(); i += 2) std::memset(handles[i].as<uint8_t>(), int(i), handles[i].count<1>());
    }
    memorymanager arena;
    std::vector<allocatedmemory> handles;
};

void ArenaCompaction(benchmark::State& state) {
    int64_t moved = 0;
    for (auto _ : state) {
        fragmented f(static_cast<int32_t>(state.range(0)));
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(f.arena.compact());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        moved = f.arena.usedend() - f.arena.base;
    }
    state.SetBytesProcessed(state.iterations() * moved);
}

// The same survivors' bytes moved from the same places to the same places.
void MemmoveSameBytes(benchmark::State& state) {
    struct move { size_t from, to, length; };
    std::vector<move> moves;
    size_t bytes;
    std::vector<unsigned char> buffer;
    {
        fragmented f(static_cast<int32_t>(state.range(0)));
        std::vector<move> before;
        for (const memoryblock* b = f.arena.firstblock; b != nullptr; b = b->next)
            before.push_back({size_t(b->data - f.arena.base), 0, size_t(b->length)});
        f.arena.compact();
        size_t i = 0;
        for (const memoryblock* b = f.arena.firstblock; b != nullptr; b = b->next) before[i++].to = size_t(b->data - f.arena.base);
        moves = before;
        bytes = f.arena.capacity;
    }
    buffer.resize(bytes);
    int64_t moved = 0;
    for (const move& m : moves) moved += int64_t(m.length);
    for (auto _ : state) {
        for (const move& m : moves) std::memmove(buffer.data() + m.to, buffer.data() + m.from, m.length);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * moved);
}

}  // namespace

BENCHMARK(ArenaAllocateFree)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(MallocFree)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(ArenaCompaction)->Arg(1000)->Arg(10000)->UseManualTime();
BENCHMARK(MemmoveSameBytes)->Arg(1000)->Arg(10000);

int main(int argc, char** argv) {
    ratioreporter reporter("ratios (arena / glibc, below 1 is faster):",
                           {{"ArenaAllocateFree", {"MallocFree"}}, {"ArenaCompaction", {"MemmoveSameBytes"}}});
    return runwithratios(argc, argv, reporter);
}
