// The rasteriser against Mesa's llvmpipe, side by side in one run: the same
// triangle lists (about 16, 256 and 4,096 pixels each, random positions,
// depth-tested) drawn Gouraud-shaded and textured (128 x 128, opaque, wrap,
// modulated by the vertex colour, nearest texel) into a 1024 x 768 target.
// llvmpipe runs through EGL on the surfaceless platform into a framebuffer
// object, once with LP_NUM_THREADS=0 (it rasterises on the calling thread)
// and once with a rasteriser thread per core. Each pass clears the depth
// buffer and draws the whole list; llvmpipe's pass ends with glFinish. Both
// sides are timed by the wall clock: llvmpipe's work happens on its own
// threads, which the benchmark thread's CPU time does not see. Depth is
// random ("random") or falls along the list so that every pixel passes
// ("allpass"). The summary prints ours / llvmpipe per case.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "bench/mesacontext.h"
#include "bench/ratioreporter.h"
#include "bench/rastertriangles.h"
#include "rastel/raster/rendertarget.h"
#include "rastel/raster/gouraudtriangle.h"
#include "rastel/raster/texturedtriangle.h"

using namespace rastel;
using namespace rasterbench;

namespace {

constexpr int texturesize = 128;

// Large enough batches (about 8 to 32 million pixels) that llvmpipe's threads
// reach their own rate.
int listlength(int64_t area) { return area >= 4096 ? 2048 : area >= 256 ? 32768 : 131072; }

// allpass: each triangle nearer than every one before it.
const std::vector<screentriangle>& trianglelist(int64_t area, bool allpass) {
    static std::map<std::pair<int64_t, bool>, std::vector<screentriangle>> lists;
    auto& list = lists[{area, allpass}];
    if (list.empty()) {
        list = maketriangles(double(area), listlength(area), 4242);
        if (allpass) {
            for (size_t i = 0; i < list.size(); ++i) list[i].z = 0.9f - 0.8f * float(i) / float(list.size());
        }
    }
    return list;
}

// 128 x 128 texels, also in the renderer's rows of 256 (left half).
struct texturedata {
    std::vector<uint32_t> rgba;     // for GL: bytes R, G, B, A
    std::vector<uint32_t> slot;     // 128 rows of 256 texels, 0xAARRGGBB
    texturedata() : rgba(texturesize * texturesize), slot(texturesize * 256) {
        uint32_t seed = 77;
        for (int v = 0; v < texturesize; ++v)
            for (int u = 0; u < texturesize; ++u) {
                seed = seed * 1664525u + 1013904223u;
                uint32_t argb = seed | 0xFF000000u;
                slot[v * 256 + u] = argb;
                rgba[v * texturesize + u] = (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFF) | ((argb & 0xFF) << 16);
            }
    }
};
const texturedata& texture() {
    static texturedata t;
    return t;
}

void setcounters(benchmark::State& state, int64_t triangles, double area) {
    state.counters["triangles/s"] = benchmark::Counter(double(triangles), benchmark::Counter::kIsRate);
    state.counters["Mpixels/s"] = benchmark::Counter(double(triangles) * area / 1e6, benchmark::Counter::kIsRate);
}

// ---- ours ----


void ours(benchmark::State& state, bool textured) {
    const int64_t area = state.range(0);
    benchtarget target;
    std::vector<trianglerecord> records;
    for (const screentriangle& s : trianglelist(area, state.range(1) != 0)) {
        trianglerecord t{};
        for (int i = 0; i < 3; ++i) {
            t.vertices[i] = {{s.x[i], s.y[i], s.z, s.z}};
            for (int k = 0; k < 4; ++k) t.colours[i].word[k] = static_cast<uint16_t>(((s.colour[i] >> (8 * k)) & 0xFF) << 8);
            t.texcoords[i] = {{s.u[i], s.v[i], s.u[i], s.v[i]}};
        }
        t.texels = texture().slot.data();
        records.push_back(t);
    }
    trianglesetup draw = textured
        ? choosetexturedtriangle(false, false, buffers::colourdepth, texel::opaque, addressing::wrap)
        : choosegouraudtriangle(false, false, buffers::colourdepth, alphamode::opaque);
    int64_t triangles = 0;
    for (auto _ : state) {
        target.cleardepth();
        for (const trianglerecord& r : records) draw(r);
        triangles += static_cast<int64_t>(records.size());
        benchmark::ClobberMemory();
    }
    setcounters(state, triangles, double(area));
}

// ---- llvmpipe ----

struct mesa : mesacontext {
    GLuint tex = 0;

    explicit mesa(int threads) : mesacontext(threads, targetwidth, targetheight) {
        if (!failure.empty()) return;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, targetwidth, targetheight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glShadeModel(GL_SMOOTH);
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texturesize, texturesize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture().rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
    }
};
void llvmpipe(benchmark::State& state, bool textured, int threads) {
    if (mesaforbenchmark<mesa>(state, threads) == nullptr) return;
    const int64_t area = state.range(0);
    const std::vector<screentriangle>& list = trianglelist(area, state.range(1) != 0);
    std::vector<float> positions, texcoords;
    std::vector<uint32_t> colours;
    for (const screentriangle& s : list)
        for (int i = 0; i < 3; ++i) {
            // Window depth z: eye z = 1 - 2z under this orthographic projection.
            positions.insert(positions.end(), {s.x[i], s.y[i], 1.0f - 2.0f * s.z});
            uint32_t argb = s.colour[i];
            colours.push_back((argb & 0xFF00FF00u) | ((argb >> 16) & 0xFF) | ((argb & 0xFF) << 16));
            texcoords.insert(texcoords.end(), {s.u[i] / texturesize, s.v[i] / texturesize});
        }
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, texcoords.data());
    } else {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClearDepth(1.0);
    int64_t triangles = 0;
    for (auto _ : state) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(3 * list.size()));
        glFinish();
        triangles += static_cast<int64_t>(list.size());
    }
    setcounters(state, triangles, double(area));
}

void oursgouraud(benchmark::State& state) { ours(state, false); }
void ourstextured(benchmark::State& state) { ours(state, true); }
void llvmpipegouraud(benchmark::State& state) { llvmpipe(state, false, 0); }
void llvmpipetextured(benchmark::State& state) { llvmpipe(state, true, 0); }
void llvmpipeallcoresgouraud(benchmark::State& state) { llvmpipe(state, false, allcores()); }
void llvmpipeallcorestextured(benchmark::State& state) { llvmpipe(state, true, allcores()); }

void cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"area", "allpass"})->ArgsProduct({{16, 256, 4096}, {0, 1}});
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}

// Ours first, then llvmpipe on one thread, then on every core (one display
// each, in that order).
BENCHMARK(oursgouraud)->Apply(cases);
BENCHMARK(ourstextured)->Apply(cases);
BENCHMARK(llvmpipegouraud)->Apply(cases);
BENCHMARK(llvmpipetextured)->Apply(cases);
BENCHMARK(llvmpipeallcoresgouraud)->Apply(cases);
BENCHMARK(llvmpipeallcorestextured)->Apply(cases);

}  // namespace

int main(int argc, char** argv) {
    ratioreporter reporter("ours / llvmpipe (triangles per second, wall clock): one thread, every core",
                           {{"ours", {"llvmpipe", "llvmpipeallcores"}}}, "triangles/s");
    return runwithratios(argc, argv, reporter);
}
