// The texture cache's two costs: a load (one 128 x 128 texture through the
// five-tap filter into its slot) against a memcpy of the same texels, and a
// lookup hit against an unordered_map from id to slot.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <unordered_map>
#include <vector>

#include "bench/nojava.h"
#include "rastel/canvas/texturecache/texturecache.h"

using namespace rastel;

namespace {

// Texels in one square texture; the memcpy peer copies this many 32-bit words, and each texels/s
// counter is iterations times this.
constexpr int texels = texturesize * texturesize;

std::vector<uint32_t> randomtexture(bool holes) {
    // The fixed seed gives every run, and both load benchmarks, the same texels.
    std::mt19937 random(7);
    std::vector<uint32_t> texture(texels);
    // With holes set, a texel whose draw gives random() % 4 == 0 (about one in four) becomes 0.
    for (uint32_t& t : texture) t = holes && random() % 4 == 0 ? 0 : random();
    return texture;
}

void BM_load(benchmark::State& state) {
    nojava java;
    texturecache* cache = createtexturecache(&java.env, nullptr);
    // Argument 0 loads an opaque texture without holes; argument 1 loads a colour-keyed one with
    // holes.
    const bool colourkey = state.range(0) != 0;
    std::vector<uint32_t> source = randomtexture(colourkey);
    int32_t values[texturedescriptionvalues] = {};
    values[1] = colourkey ? texturecolourkey : textureopaque;
    values[13] = 1;  // wrap u
    int16_t id = 0;
    // The id advances every iteration, so successive loads go to different ids.
    for (auto _ : state) {
        cache->settexture(id, source.data(), values);
        benchmark::DoNotOptimize(cache->gettexture(id++));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["texels/s"] = benchmark::Counter(double(state.iterations()) * texels, benchmark::Counter::kIsRate);
    destroytexturecache(cache);
}
BENCHMARK(BM_load)->Arg(0)->Arg(1)->ArgName("colourkey");

void BM_load_memcpypeer(benchmark::State& state) {
    std::vector<uint32_t> source = randomtexture(false), target(texels);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), texels * sizeof(uint32_t));
        // ClobberMemory keeps the copy from being dropped as unused, since target is never read.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["texels/s"] = benchmark::Counter(double(state.iterations()) * texels, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_load_memcpypeer);

// Ids of the 200 resident textures, visited in a scrambled order.
std::vector<int16_t> residentorder() {
    std::vector<int16_t> ids;
    std::mt19937 random(11);
    // Every id falls in 1000 to 1000 + slotcount - 1, the range BM_lookuphit loads before timing,
    // so each timed lookup asks for a loaded id.
    for (int i = 0; i < 4096; ++i) ids.push_back(int16_t(1000 + random() % texturecache::slotcount));
    return ids;
}

void BM_lookuphit(benchmark::State& state) {
    nojava java;
    texturecache* cache = createtexturecache(&java.env, nullptr);
    std::vector<uint32_t> source(texels, 0);
    int32_t values[texturedescriptionvalues] = {};
    for (int16_t id = 1000; id < 1000 + texturecache::slotcount; ++id) {
        cache->settexture(id, source.data(), values);
        cache->gettexture(id);
    }
    std::vector<int16_t> ids = residentorder();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache->gettexture(ids[next]));
        // The mask wraps the index because the list holds 4096 ids, a power of two: after 4095
        // comes 4096 & 4095 = 0.
        next = (next + 1) & (ids.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
    destroytexturecache(cache);
}
BENCHMARK(BM_lookuphit);

void BM_lookuphit_unorderedmappeer(benchmark::State& state) {
    std::unordered_map<int16_t, int> slots;
    // The peer map holds the same ids as the cache, each mapped to its own slot index k.
    for (int k = 0; k < texturecache::slotcount; ++k) slots[int16_t(1000 + k)] = k;
    std::vector<int16_t> ids = residentorder();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(slots.find(ids[next]));
        next = (next + 1) & (ids.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_lookuphit_unorderedmappeer);

}  // namespace

BENCHMARK_MAIN();
