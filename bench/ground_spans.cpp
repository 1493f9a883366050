// The ground's span fillers against the plain textured span filler
// (filltexturedspan<depthwrite, opaque, wrap, nosecondary>, what the ground
// itself calls for one texture without shadow map) on the same spans: rows
// of 16, 64 and 256 pixels, eight to a record, each row a pixel and a
// quarter to the right of the one above so that every start lane occurs,
// about 64 K pixels a pass into a 1024 x 768 target, every pixel passing
// the depth test. Members:
//   shadowmapsingle         one texture and a shadow map;
//   threetextures           three textures blended by weight;
//   scaledthreesecondary    three textures, scaled and offset, with the
//                           secondary colour (fog or height blend);
//   scaledsingleconstalpha  one texture, scaled and offset, at a constant alpha.
// The summary prints each member's time over the plain span's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/ratioreporter.h"
#include "bench/rastertriangles.h"
#include "bench/shortrun.h"
#include "rastel/canvas/texturecache/textureslot.h"
#include "rastel/ground/groundspan.h"

using namespace rastel;
using namespace rasterbench;

namespace {

constexpr int rowsperrecord = 8;
constexpr int pixelsperpass = 65536;
constexpr float depth = 0.5f;  // stored depth equals it after the first pass: <= passes

// Three textures of 128 rows 256 texels apart and a shadow strip of 128 rows
// 256 bytes apart, seeded.
struct texturedata {
    std::vector<uint32_t> texels[3];
    std::vector<uint8_t> shadow;
    texturedata() : shadow(128 * 256) {
        std::mt19937 rng(515);
        for (auto& t : texels) {
            t.resize(texturesize * texturerowpitch);
            for (uint32_t& texel : t) texel = rng() | 0xFF000000u;
        }
        for (uint8_t& s : shadow) s = uint8_t(rng() % 3 == 0 ? 96 + rng() % 64 : 255);
    }
};

const texturedata& textures() {
    static texturedata t;
    return t;
}

// Records of `width`-pixel rows filled for every member: each reads its own
// fields and ignores the rest.
std::vector<spanrecord> makerecords(int width) {
    const texturedata& d = textures();
    std::mt19937 rng(4747);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const int count = pixelsperpass / (width * rowsperrecord);
    std::vector<spanrecord> records;
    for (int i = 0; i < count; ++i) {
        spanrecord s;
        std::memset(&s, 0, sizeof s);
        s.row = (i * rowsperrecord) % (targetheight - rowsperrecord);
        s.rows = rowsperrecord;
        const float x = 4.0f + float((i * 37) % (targetwidth - width - 24)) + uniform(0.0f, 1.0f);
        s.edges = {{x, depth, x + float(width), depth}};
        s.edgesstep = {{1.25f, 0.0f, 1.25f, 0.0f}};
        for (int w = 0; w < 8; ++w) {
            s.colours.word[w] = uint16_t(0x4000 + rng() % 0xB000);
            s.coloursstep.word[w] = int16_t(int(rng() % 64) - 32);
            s.secondary.word[w] = uint16_t(rng() % 0x4000);
            s.secondarystep.word[w] = int16_t(int(rng() % 32) - 16);
        }
        // u/z and v/z at the left and right ends (the depth multiplies them back).
        const float u = uniform(0, 512), v = uniform(0, 512), du = uniform(-1.5f, 1.5f) * float(width);
        s.texcoords = {{u / depth, v / depth, (u + du) / depth, (v + uniform(-20, 20)) / depth}};
        s.texcoordsstep = {{uniform(-2, 2), uniform(0.5f, 2), uniform(-2, 2), uniform(0.5f, 2)}};
        s.weights = {{65535.0f, 0.0f, 0.0f, 30000.0f}};
        s.weightsstep = {{-500.0f, 300.0f, 200.0f, -100.0f}};
        for (int k = 0; k < 3; ++k) {
            const float scale = 0.5f + 0.5f * float(k);
            s.mapscales[k] = {{scale, scale, scale, scale}};
            s.mapoffsets[k] = {{17.0f * float(k), 5.0f, 17.0f * float(k), 5.0f}};
        }
        s.texels = d.texels[0].data();
        s.texels2 = d.texels[1].data();
        s.texels3 = d.texels[2].data();
        s.shadowmap = d.shadow.data();
        s.shadowmapping = {{3, 0, 0, 0}};
        s.constalpha = 155u * 0x00010001u;
        records.push_back(s);
    }
    return records;
}

template <void (*fill)(spanrecord&)>
void spans(benchmark::State& state) {
    const int width = int(state.range(0));
    const std::vector<spanrecord> records = makerecords(width);
    benchtarget target;
    for (auto _ : state) {
        for (const spanrecord& r : records) {
            spanrecord s = r;  // the filler advances its record
            fill(s);
        }
        benchmark::ClobberMemory();
    }
    state.counters["Mpixels/s"] = benchmark::Counter(
        double(state.iterations()) * double(records.size()) * rowsperrecord * width / 1e6, benchmark::Counter::kIsRate);
}

void widths(benchmark::internal::Benchmark* b) {
    b->ArgName("width")->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

void plaintextured(benchmark::State& state) {
    spans<&filltexturedspan<depthmode::depthwrite, texel::opaque, addressing::wrap, false>>(state);
}
void shadowmapsingle(benchmark::State& state) {
    spans<&fillgroundspan<mapping::single, false, true, alphamode::opaque>>(state);
}
void threetextures(benchmark::State& state) {
    spans<&fillgroundspan<mapping::triple, false, false, alphamode::opaque>>(state);
}
void scaledthreesecondary(benchmark::State& state) {
    spans<&fillgroundspan<mapping::triplescaled, true, false, alphamode::opaque>>(state);
}
void scaledsingleconstalpha(benchmark::State& state) {
    spans<&fillgroundspan<mapping::singlescaled, false, false, alphamode::constalpha>>(state);
}

BENCHMARK(plaintextured)->Apply(widths);
BENCHMARK(shadowmapsingle)->Apply(widths);
BENCHMARK(threetextures)->Apply(widths);
BENCHMARK(scaledthreesecondary)->Apply(widths);
BENCHMARK(scaledsingleconstalpha)->Apply(widths);

}  // namespace

int main(int argc, char** argv) {
    ratioreporter reporter("ground span time / plain textured span time (depthwrite, opaque, wrap, nosecondary), "
                           "same spans:",
                           {{"shadowmapsingle", {"plaintextured"}},
                            {"threetextures", {"plaintextured"}},
                            {"scaledthreesecondary", {"plaintextured"}},
                            {"scaledsingleconstalpha", {"plaintextured"}}});
    shortrun run(argc, argv, "0.1");  // fifteen benchmarks in about two seconds
    return runwithratios(run.count, run.arguments.data(), reporter);
}
