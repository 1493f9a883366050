// Gouraud depth-tested triangles of about 16, 256 and 4,096 pixels into a
// 1024 x 768 target (drawgouraudtriangle<nofog,noheightblend,colourdepth,
// opaque>), against memset of the same colour buffer in the same run.
// Each pass draws the whole list over a cleared depth buffer. Beside them,
// textured rows the whole target wide, where the four-pixel groups and not
// the rows take the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench/rastertriangles.h"
#include "rastel/raster/gouraudtriangle.h"
#include "rastel/raster/rendertarget.h"
#include "rastel/raster/texturedtriangle.h"

using namespace rastel;
using namespace rasterbench;

namespace {


std::vector<trianglerecord> records(double area) {
    std::vector<trianglerecord> list;
    for (const screentriangle& s : maketriangles(area, area > 1000 ? 512 : 4096, 1234)) {
        trianglerecord t{};
        for (int i = 0; i < 3; ++i) {
            t.vertices[i] = {{s.x[i], s.y[i], s.z, s.z}};
            for (int k = 0; k < 4; ++k) t.colours[i].word[k] = static_cast<uint16_t>(((s.colour[i] >> (8 * k)) & 0xFF) << 8);
        }
        list.push_back(t);
    }
    return list;
}

void gouraudtriangles(benchmark::State& state) {
    const double area = static_cast<double>(state.range(0));
    benchtarget t;
    std::vector<trianglerecord> list = records(area);
    trianglesetup draw = choosegouraudtriangle(false, false, buffers::colourdepth, alphamode::opaque);
    int64_t triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.cleardepth();
        state.ResumeTiming();
        for (const trianglerecord& r : list) draw(r);
        triangles += static_cast<int64_t>(list.size());
        benchmark::ClobberMemory();
    }
    state.counters["triangles/s"] = benchmark::Counter(double(triangles), benchmark::Counter::kIsRate);
    state.counters["Mpixels/s"] = benchmark::Counter(double(triangles) * area / 1e6, benchmark::Counter::kIsRate);
    state.counters["bytes/s"] = benchmark::Counter(double(triangles) * area * 4, benchmark::Counter::kIsRate,
                                                   benchmark::Counter::kIs1024);
}
BENCHMARK(gouraudtriangles)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);

// Two triangles covering the target, textured (128 x 128, wrap, opaque,
// modulated by the colour; drawtexturedtriangle<nofog,noheightblend,
// colourdepth,opaque,wrap>), every pixel passing the depth test.
void texturedtarget(benchmark::State& state) {
    benchtarget t;
    std::vector<uint32_t> texels(128 * 256);
    uint32_t seed = 77;
    for (uint32_t& texel : texels) texel = (seed = seed * 1664525u + 1013904223u) | 0xFF000000u;
    const float w = targetwidth, h = targetheight;
    const float xs[2][3] = {{0, w, 0}, {w, w, 0}}, ys[2][3] = {{0, 0, h}, {0, h, h}};
    trianglerecord halves[2]{};
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < 3; ++i) {
            const float x = xs[half][i], y = ys[half][i];
            halves[half].vertices[i] = {{x, y, 0.5f, 0.5f}};
            for (int k = 0; k < 4; ++k) halves[half].colours[i].word[k] = 0xC000;
            halves[half].texcoords[i] = {{0.37f * x, 0.29f * y, 0.37f * x, 0.29f * y}};
        }
        halves[half].texels = texels.data();
    }
    trianglesetup draw = choosetexturedtriangle(false, false, buffers::colourdepth, texel::opaque, addressing::wrap);
    for (auto _ : state) {
        state.PauseTiming();
        t.cleardepth();
        state.ResumeTiming();
        draw(halves[0]);
        draw(halves[1]);
        benchmark::ClobberMemory();
    }
    state.counters["Mpixels/s"] = benchmark::Counter(double(state.iterations()) * w * h / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(texturedtarget)->Unit(benchmark::kMicrosecond);

// The same colour buffer written whole with memset: the bytes-per-second bound.
void memsettarget(benchmark::State& state) {
    benchtarget t;
    for (auto _ : state) {
        std::memset(t.colour, static_cast<int>(state.iterations() & 0xFF), targetwidth * targetheight * 4);
        benchmark::ClobberMemory();
    }
    double pixels = double(state.iterations()) * targetwidth * targetheight;
    state.counters["Mpixels/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
    state.counters["bytes/s"] = benchmark::Counter(pixels * 4, benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}
BENCHMARK(memsettarget)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
