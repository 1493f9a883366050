// What the 2D benchmarks share: a current context bound to a 1024 x 768
// canvas (colour and depth), sprites of random pixels and random placements,
// all from fixed seeds so that every run draws the same pixels.
#pragma once
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "bench/benchcontext.h"
#include "platform/support/aligned.h"
#include "rastel/canvas/canvas.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/sprite.h"

namespace draw2dscene {

constexpr int32_t framewidth = 1024, frameheight = 768;

struct boundcanvas {
    rastel::canvas target;
    benchcontext bench;
    rastel::rendercontext* context = bench.context;

    explicit boundcanvas(int32_t width = framewidth, int32_t height = frameheight)
        : target(nullptr, nullptr, width, height), bench(0, &target) {
        std::memset(target.colourbuffer, 0x40, size_t(width) * height * 4);
        std::fill_n(target.depthbuffer, size_t(width) * height, 0.5f);
    }
    uint32_t* pixel(int64_t x, int64_t y) const { return target.colourbuffer + y * target.width + x; }
};

struct spritedeleter {
    void operator()(rastel::sprite* s) const { rastel::destroysprite(s); }
};
using ownedsprite = std::unique_ptr<rastel::sprite, spritedeleter>;

// Random red, green, blue and (non-premultiplied) alpha in every pixel.
inline ownedsprite randomsprite(int32_t width, int32_t height, uint32_t seed) {
    ownedsprite s(rastel::createsprite(width, height));
    std::mt19937 random(seed);
    for (int64_t i = 0; i < int64_t(width) * height; ++i) s->pixels[i] = random();
    return s;
}

// count top-left corners where a width x height rectangle lies wholly inside
// the frame, at any alignment.
struct place {
    int32_t x, y;
};
inline std::vector<place> places(int32_t count, int32_t width, int32_t height, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<place> out;
    for (int32_t i = 0; i < count; ++i)
        out.push_back({int32_t(random() % uint32_t(framewidth - width + 1)),
                       int32_t(random() % uint32_t(frameheight - height + 1))});
    return out;
}

// Pixels per second as Mpixels/s.
inline void pixelrate(benchmark::State& state, double pixelsperiteration) {
    state.counters["Mpixels/s"] =
        benchmark::Counter(double(state.iterations()) * pixelsperiteration / 1e6, benchmark::Counter::kIsRate);
}

}  // namespace draw2dscene
