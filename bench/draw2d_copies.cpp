// Rectangle copies against memcpy of the same rows, in GB/s: copyrectpair
// moving colour and depth between two targets of 1920 x 1080 (out of the
// caches) and 256 x 256 (in them), and the opaque row copy of the sprite
// grab (copyrows with opaque words) from a 1024 x 768 target at an unaligned
// corner.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/draw2dscene.h"
#include "bench/ratioreporter.h"
#include "rastel/draw2d/rectcopy.h"

using namespace rastel;
using namespace draw2dscene;

namespace {

// Two targets of the benchmark's size, colour and depth each, the first
// filled with random words.
struct targetpair {
    int32_t width, height;
    canvas from, to;
    explicit targetpair(const benchmark::State& state)
        : width(int32_t(state.range(0))), height(int32_t(state.range(1))), from(nullptr, nullptr, width, height),
          to(nullptr, nullptr, width, height) {
        std::mt19937 random(11);
        for (int64_t i = 0; i < int64_t(width) * height; ++i) {
            from.colourbuffer[i] = random();
            from.depthbuffer[i] = float(random() % 1000) / 1000.0f;
        }
    }
    uint32_t* words(float* depth) const { return reinterpret_cast<uint32_t*>(depth); }
};

void bytes(benchmark::State& state, int64_t periteration) {
    state.SetBytesProcessed(int64_t(state.iterations()) * periteration);
}

void BM_copyrectpair(benchmark::State& state) {
    targetpair t(state);
    for (auto _ : state) {
        copyrectpair(t.from.colourbuffer, t.words(t.from.depthbuffer), t.to.colourbuffer, t.words(t.to.depthbuffer),
                     t.width, t.width, 0, 0, 0, 0, t.width, t.height);
        benchmark::ClobberMemory();
    }
    bytes(state, int64_t(t.width) * t.height * 8);
}
BENCHMARK(BM_copyrectpair)->Args({1920, 1080})->Args({256, 256});

void BM_memcpy_pair(benchmark::State& state) {
    targetpair t(state);
    const size_t row = size_t(t.width) * 4;
    for (auto _ : state) {
        for (int64_t r = 0; r < t.height; ++r) {
            std::memcpy(t.to.colourbuffer + r * t.width, t.from.colourbuffer + r * t.width, row);
            std::memcpy(t.to.depthbuffer + r * t.width, t.from.depthbuffer + r * t.width, row);
        }
        benchmark::ClobberMemory();
    }
    bytes(state, int64_t(t.width) * t.height * 8);
}
BENCHMARK(BM_memcpy_pair)->Args({1920, 1080})->Args({256, 256});

// The grab's source corner in the 1024 x 768 target.
constexpr int32_t grabx = 101, graby = 37;

void BM_grabopaque(benchmark::State& state) {
    boundcanvas frame;
    const int32_t w = int32_t(state.range(0)), h = int32_t(state.range(1));
    ownedsprite grabbed = randomsprite(w, h, 12);
    std::mt19937 random(13);
    for (int64_t i = 0; i < int64_t(framewidth) * frameheight; ++i) frame.target.colourbuffer[i] = random() % 4 ? random() : 0;
    for (auto _ : state) {
        grabbed->copyrows(0, 0, w, h, frame.pixel(grabx, graby), framewidth, true);
        benchmark::ClobberMemory();
    }
    bytes(state, int64_t(w) * h * 4);
}
BENCHMARK(BM_grabopaque)->Args({256, 256})->Args({900, 700});

void BM_memcpy_grab(benchmark::State& state) {
    boundcanvas frame;
    const int32_t w = int32_t(state.range(0)), h = int32_t(state.range(1));
    ownedsprite grabbed = randomsprite(w, h, 12);
    for (auto _ : state) {
        for (int64_t r = 0; r < h; ++r)
            std::memcpy(grabbed->pixels + r * w, frame.pixel(grabx, graby + r), size_t(w) * 4);
        benchmark::ClobberMemory();
    }
    bytes(state, int64_t(w) * h * 4);
}
BENCHMARK(BM_memcpy_grab)->Args({256, 256})->Args({900, 700});

}  // namespace

int main(int argc, char** argv) {
    ratioreporter reporter("ratios (ours / memcpy of the same rows, below 1 is faster):",
                           {{"BM_copyrectpair", {"BM_memcpy_pair"}}, {"BM_grabopaque", {"BM_memcpy_grab"}}});
    std::vector<char*> args = shortrun(argc, argv);
    return runwithratios(int(args.size()) - 1, args.data(), reporter);
}
