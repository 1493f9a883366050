// A model copy with positions, normals and colour codes private, of a
// 2,000-face model: into a target that is its own spare (its blocks reused,
// nothing allocated) and into a fresh target (every private block new, the
// target destroyed again), against a memcpy of the same private bytes.
// The ratios (copy time / memcpy time) are printed after the table.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/ratioreporter.h"
#include "rastel/model/functionmask.h"
#include "rastel/model/model.h"
#include "rastel/util/memorymanager/memorymanager.h"

using namespace rastel;

namespace {

constexpr int32_t columns = 33, rows = 32, facecount = 2000;  // 1,056 vertices
constexpr uint32_t mask = FM_CHANGE_X | FM_CHANGE_NORMALS | FM_ANIMATE_COLOURS;

// A grid of vertices and two triangles per cell, with normals computed.
model* makesource(memorymanager& arena) {
    model* m = createmodel();
    m->manager = &arena;
    m->functionmask = 0xFFFFFFFFu;
    m->lightnessscale = 128;
    m->contrast = 768;
    m->vertexcount = m->normalcount = columns * rows;
    m->positions = arena.allocatearray<16, 16>(m->vertexcount);
    for (int32_t v = 0; v < m->vertexcount; ++v)
        m->positiondata()[v] = float4(float(v % columns * 16), float((v * 7) % 13), float(v / columns * 16), 1.0f);
    m->facecount = facecount;
    m->facea = arena.allocatearray<2, 2>(facecount);
    m->faceb = arena.allocatearray<2, 2>(facecount);
    m->facec = arena.allocatearray<2, 2>(facecount);
    m->fhsl = arena.allocatearray<2, 2>(facecount);
    for (int32_t f = 0; f < facecount; ++f) {
        const int32_t cell = f / 2, x = cell % (columns - 1), z = cell / (columns - 1);
        const uint16_t v = uint16_t(z * columns + x);
        const bool upper = f % 2 == 0;
        m->corners(0)[f] = v;
        m->corners(1)[f] = upper ? uint16_t(v + 1) : uint16_t(v + columns + 1);
        m->corners(2)[f] = upper ? uint16_t(v + columns + 1) : uint16_t(v + columns);
        m->fhsldata()[f] = uint16_t(f * 37);
    }
    m->triangleindices = arena.allocatearray<4, 4>(0);
    m->billboards = arena.allocatearray<sizeof(billboard), 2>(0);
    m->billboardscreens = arena.allocatearray<sizeof(billboardscreen), 4>(0);
    m->calculatenormals();
    return m;
}

// The bytes a copy takes privately: every array whose block is not the source's.
int64_t privatebytes(const model& source, const model& copy) {
    int64_t bytes = 0;
    for (auto array : {&model::positions, &model::normals, &model::facenormals, &model::fhsl, &model::facecolours,
                       &model::facealphas, &model::textureids, &model::facetypes, &model::billboardscreens})
        if (!(copy.*array).isnull() && (copy.*array).block != (source.*array).block) bytes += (copy.*array).count<1>();
    return bytes;
}

struct fixture {
    memorymanager arena{1 << 22};
    model* source = makesource(arena);
    ~fixture() { destroymodel(source); }
};

void ModelCopyOwnSpare(benchmark::State& state) {
    fixture f;
    model* target = createmodel();
    model::copy(*f.source, *target, *target, mask, false, false);  // the blocks the loop reuses
    const int64_t bytes = privatebytes(*f.source, *target);
    for (auto _ : state) {
        model::copy(*f.source, *target, *target, mask, false, false);
        benchmark::ClobberMemory();
    }
    destroymodel(target);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["private_bytes"] = double(bytes);
}

void ModelCopyFreshTarget(benchmark::State& state) {
    fixture f;
    int64_t bytes = 0;
    for (auto _ : state) {
        model* target = createmodel();
        model::copy(*f.source, *target, *target, mask, false, false);
        bytes = privatebytes(*f.source, *target);
        destroymodel(target);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["private_bytes"] = double(bytes);
}

// The same private arrays of the same source, copied by memcpy.
void MemcpyPrivateBytes(benchmark::State& state) {
    fixture f;
    model* copy = createmodel();
    model::copy(*f.source, *copy, *copy, mask, false, false);
    std::vector<std::pair<const void*, int64_t>> arrays;
    for (auto array : {&model::positions, &model::normals, &model::facenormals, &model::fhsl})
        if (!(copy->*array).isnull() && (copy->*array).block != (f.source->*array).block)
            arrays.push_back({(f.source->*array).data, (copy->*array).count<1>()});
    const int64_t bytes = privatebytes(*f.source, *copy);
    destroymodel(copy);
    std::vector<std::vector<unsigned char>> destinations;
    for (const auto& a : arrays) destinations.emplace_back(size_t(a.second));
    for (auto _ : state) {
        for (size_t i = 0; i < arrays.size(); ++i)
            std::memcpy(destinations[i].data(), arrays[i].first, size_t(arrays[i].second));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["private_bytes"] = double(bytes);
}

}  // namespace

BENCHMARK(ModelCopyOwnSpare);
BENCHMARK(ModelCopyFreshTarget);
BENCHMARK(MemcpyPrivateBytes);

int main(int argc, char** argv) {
    ratioreporter reporter("ratios (model copy / memcpy of its private bytes, below 1 is faster):",
                           {{"ModelCopyOwnSpare", {"MemcpyPrivateBytes"}}, {"ModelCopyFreshTarget", {"MemcpyPrivateBytes"}}});
    return runwithratios(argc, argv, reporter);
}
