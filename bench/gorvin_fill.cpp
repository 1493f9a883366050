// The vertex fill's attribute loops, 100,000 vertices each, in nanoseconds per
// vertex. Each pass writes 4 to 12 bytes into every 32-byte vertex, so its
// peers are a memcpy of the whole vertices, a bare strided store of the
// attribute's bytes, and a bare strided gather table[hsl[index[i]]] (what a
// colour costs before any arithmetic); a memcpy of only the attribute bytes
// is shown for scale.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "gorvin/nativeinterfacepeer.h"
#include "gorvin/vertexcopies.h"

using namespace gorvin;

namespace {

constexpr int32_t vertices = 100000;
constexpr int32_t stride = 32;  // position, normal, colour, texture coordinates
constexpr int32_t models = 65536;  // model arrays, reached through the indices

struct Inputs {
    Inputs() : peer(16, false) {
        std::mt19937 random(3);
        for (int t = 0; t < 16; ++t) {
            peer.textureMetrics[t] = {static_cast<uint8_t>(t * 16), static_cast<uint8_t>(t * 8)};
        }
        peer.sunDirection[0] = 0.5f;
        peer.sunDirection[1] = -0.7f;
        peer.sunDirection[2] = 0.3f;
        peer.sunColour[0] = 1.1f;
        peer.sunColour[1] = 1.0f;
        peer.sunColour[2] = 0.9f;
        peer.frontScale = 1.2f;
        peer.backScale = 0.4f;
        peer.ambient = 0.6f;
        for (int i = 0; i < models; ++i) {
            x.push_back(static_cast<int32_t>(random() % 200000) - 100000);
            hsl.push_back(static_cast<int16_t>(random()));
            transparency.push_back(static_cast<uint8_t>(random()));
            textures.push_back(random() % 4 == 0 ? notexture : static_cast<uint16_t>(random() % 16));
        }
        for (int i = 0; i < vertices; ++i) {
            indices.push_back(static_cast<uint16_t>(random() % models));
            nx.push_back(static_cast<int16_t>(random()));
            magnitudes.push_back(static_cast<uint8_t>(random()));
            u.push_back(random());
        }
    }

    NativeInterfacePeer peer;
    std::vector<int32_t> x;
    std::vector<int16_t> hsl;
    std::vector<uint8_t> transparency;
    std::vector<uint16_t> textures, indices;
    std::vector<int16_t> nx;
    std::vector<uint8_t> magnitudes;
    std::vector<uint32_t> u;
    std::vector<unsigned char> memory = std::vector<unsigned char>(size_t(vertices) * stride + 16);

    VertexMemory at(int32_t offset) {
        return VertexMemory(reinterpret_cast<uintptr_t>(memory.data()), offset, stride);
    }
};

Inputs& inputs() {
    static Inputs shared;
    return shared;
}

void perVertex(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * vertices);
    // Seconds per vertex, shown with its SI prefix (e.g. "2.2n").
    state.counters["per_vertex"] = benchmark::Counter(
        double(vertices), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void CopyPositions(benchmark::State& state) {
    Inputs& in = inputs();
    for (auto _ : state) {
        copyPositions(in.x.data(), in.x.data(), in.x.data(), in.indices.data(), vertices, in.at(1));
        benchmark::ClobberMemory();
    }
    perVertex(state);
}

void CopyColours(benchmark::State& state) {
    Inputs& in = inputs();
    const uint16_t* textures = state.range(0) ? in.textures.data() : nullptr;
    for (auto _ : state) {
        copyColours(in.peer, in.hsl.data(), in.transparency.data(), textures, 100, in.indices.data(), vertices,
                    in.at(13));
        benchmark::ClobberMemory();
    }
    perVertex(state);
}

void CopyLighting(benchmark::State& state) {
    Inputs& in = inputs();
    const uint16_t* textures = state.range(0) ? in.textures.data() : nullptr;
    for (auto _ : state) {
        copyLighting(in.peer, in.hsl.data(), in.transparency.data(), textures, in.nx.data(), in.nx.data(),
                     in.nx.data(), in.magnitudes.data(), 100, 1000, in.indices.data(), vertices, in.at(13));
        benchmark::ClobberMemory();
    }
    perVertex(state);
}

void CopyNormals(benchmark::State& state) {
    Inputs& in = inputs();
    for (auto _ : state) {
        copyNormals(in.nx.data(), in.nx.data(), in.nx.data(), in.magnitudes.data(), 1.5f, 0.25f, vertices,
                    in.at(17));
        benchmark::ClobberMemory();
    }
    perVertex(state);
}

void CopyTexCoords(benchmark::State& state) {
    Inputs& in = inputs();
    for (auto _ : state) {
        copyTexCoords(in.u.data(), in.u.data(), vertices, in.at(25));
        benchmark::ClobberMemory();
    }
    perVertex(state);
}

// The same number of bytes as an attribute copy writes (Arg: bytes per vertex).
void Memcpy(benchmark::State& state) {
    Inputs& in = inputs();
    const size_t bytes = size_t(vertices) * size_t(state.range(0));
    std::vector<unsigned char> source(bytes, 1);
    for (auto _ : state) {
        std::memcpy(in.memory.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    perVertex(state);
}

// The whole 32-byte vertices, as one memcpy.
void MemcpyVertices(benchmark::State& state) {
    Inputs& in = inputs();
    const size_t bytes = size_t(vertices) * stride;
    std::vector<unsigned char> source(bytes, 1);
    for (auto _ : state) {
        std::memcpy(in.memory.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    perVertex(state);
}

// Arg bytes (4, 8 or 12) of sequential source stored into every vertex.
void StridedStore(benchmark::State& state) {
    Inputs& in = inputs();
    const int bytes = int(state.range(0));
    const VertexMemory out = in.at(13);
    for (auto _ : state) {
        for (int32_t i = 0; i < vertices; ++i) {
            for (int b = 0; b < bytes; b += 4) out.store(i, b, in.u[size_t(i)] + uint32_t(b));
        }
        benchmark::ClobberMemory();
    }
    perVertex(state);
}

// One table word per vertex through two dependent indices, no arithmetic.
void StridedGather(benchmark::State& state) {
    Inputs& in = inputs();
    const VertexMemory out = in.at(13);
    const uint32_t* table = in.peer.colourTable;
    for (auto _ : state) {
        for (int32_t i = 0; i < vertices; ++i) {
            out.store(i, 0, table[static_cast<uint16_t>(in.hsl[in.indices[size_t(i)]]) % 0xFFFF]);
        }
        benchmark::ClobberMemory();
    }
    perVertex(state);
}

}  // namespace

BENCHMARK(CopyPositions);
BENCHMARK(CopyColours)->ArgName("textured")->Arg(0)->Arg(1);
BENCHMARK(CopyLighting)->ArgName("textured")->Arg(0)->Arg(1);
BENCHMARK(CopyNormals);
BENCHMARK(CopyTexCoords);
BENCHMARK(Memcpy)->ArgName("bytes")->Arg(4)->Arg(8)->Arg(12);
BENCHMARK(MemcpyVertices);
BENCHMARK(StridedStore)->ArgName("bytes")->Arg(4)->Arg(8)->Arg(12);
BENCHMARK(StridedGather);

BENCHMARK_MAIN();
