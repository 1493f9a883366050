// The ground's tile draw: a 16 x 16 ground of 128-unit tiles, 32 triangles a
// tile of mixed kinds (three blended textures scaled and not, one texture
// scaled and not, untextured, a few map-only), a shadow map over part of it,
// seen at 45 degrees into 1024 x 768. Each pass clears the depth buffer and
// draws every tile through complexground::draw: tiles/s and Mpixels/s (the
// pixels one frame covers) with colour and depth, with and without height
// blend, and tiles/s depth only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "bench/nojava.h"
#include "bench/rastertriangles.h"
#include "platform/support/aligned.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/shadow.h"
#include "rastel/canvas/texturecache/texturecache.h"
#include "rastel/canvas/viewport.h"
#include "rastel/ground/complexground.h"
#include "rastel/ground/ground.h"
#include "rastel/ground/groundshadow.h"
#include "rastel/util/memorymanager/memorymanager.h"

using namespace rastel;
using namespace rasterbench;

namespace {

constexpr int gridsize = 16, tilesize = 128, textures = 6;
constexpr int16_t firsttexture = 30;

// One tile's description: 4 x 4 cells of 32 units, two triangles a cell.
struct tiledescription {
    std::vector<int32_t> xs, ys, zs, colours, textureids, sizes;
    complextiledata java() const {
        auto of = [](const std::vector<int32_t>& v) { return tilearray{v.data(), int32_t(v.size())}; };
        return {of(xs), of(ys), of(zs), {nullptr, 0}, of(colours), {nullptr, 0}, of(textureids), of(sizes)};
    }
};

tiledescription maketile(std::mt19937& rng) {
    tiledescription d;
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int cell = 0; cell < 16; ++cell)
        for (int half = 0; half < 2; ++half) {
            const int x0 = 32 * (cell / 4), z0 = 32 * (cell % 4);
            const int cx[2][3] = {{x0, x0 + 32, x0 + 32}, {x0, x0 + 32, x0}};
            const int cz[2][3] = {{z0, z0, z0 + 32}, {z0, z0 + 32, z0 + 32}};
            const int roll = pick(0, 31);  // kinds 0 to 4 alike, map-only now and then
            const int kind = roll < 6 ? 0 : roll < 12 ? 1 : roll < 18 ? 2 : roll < 24 ? 3 : roll < 30 ? 4 : 5;
            const int a = firsttexture + pick(0, textures - 1), b = firsttexture + (a - firsttexture + 1) % textures;
            for (int k = 0; k < 3; ++k) {
                d.xs.push_back(cx[half][k]);
                d.zs.push_back(cz[half][k]);
                d.ys.push_back(pick(-8, 8));
                d.colours.push_back(kind == 5 ? -1 : pick(0, 0xFFFF));
                d.textureids.push_back(kind <= 1 ? (k == 1 ? b : a) : kind <= 3 ? a : -1);
                d.sizes.push_back(kind == 0 ? 256 : kind == 2 ? 64 : tilesize);
            }
        }
    return d;
}

// The context, its texture cache, the ground and a render state, made once.
struct scene {
    nojava java;
    rendercontext* context;
    std::unique_ptr<memorymanager> arena = std::make_unique<memorymanager>(16u << 20);
    std::unique_ptr<ground> g;
    std::unique_ptr<shadow> blot;
    renderstate* state;
    benchtarget target;
    double pixelsperframe = 0;

    scene() {
        context = new (platform::alignedalloc(sizeof(rendercontext), alignof(rendercontext)))
            rendercontext(nullptr, nullptr, nullptr);
        context->textures = createtexturecache(&java.env, nullptr);
        currentcontext = context;
        state = new (platform::alignedalloc(sizeof(renderstate), alignof(renderstate))) renderstate(context);
        std::mt19937 rng(4103);
        std::vector<uint32_t> texels(texturesize * texturesize);
        int32_t values[texturedescriptionvalues] = {};
        for (int t = 0; t < textures; ++t) {
            for (uint32_t& texel : texels) texel = rng() | 0xFF000000u;
            context->textures->settexture(int16_t(firsttexture + t), texels.data(), values);
            context->textures->gettexture(int16_t(firsttexture + t));
        }
        std::vector<int32_t> heights((gridsize + 1) * (gridsize + 1));
        for (int32_t& h : heights) h = int32_t(rng() % 200) - 100;
        g = std::make_unique<ground>(arena.get(), gridsize, gridsize, heights.data(), heights.data(), tilesize,
                                     GROUND_KEEPSHADOWS);
        for (int x = 0; x < gridsize; ++x)
            for (int z = 0; z < gridsize; ++z) g->addcomplextile(x, z, maketile(rng).java(), 0, 0xFF808080u, true);
        blot = std::make_unique<shadow>(arena.get(), 96, 64);
        blot->width = blot->endx = 96;
        blot->height = blot->endz = 64;
        for (uint32_t i = 0; i < 96 * 64; ++i) blot->bytes.as<uint8_t>()[i] = uint8_t(rng() % 3 == 0);
        g->groundshadow->add(*blot, 60, 80);
        camera();
        setviewport(viewport);
        context->sundirection[1] = -1.0f;
        for (uint8_t& c : context->suncolour) c = 255;
        fardistance = 2048.0f + 1500.0f;
        frame();  // builds the shadow squares
        int64_t covered = 0;
        for (int i = 0; i < targetwidth * targetheight; ++i) covered += target.depth[i] != emptydepth;
        pixelsperframe = double(covered);
    }
    ~scene() {
        g.reset();
        blot.reset();
        state->~renderstate();
        platform::alignedfree(state);
        currentcontext = nullptr;
        context->~rendercontext();
        platform::alignedfree(context);
    }

    // Above the near edge of the ground, looking down 45 degrees along +z.
    void camera() {
        const double r = std::sqrt(0.5), eye[3] = {1024, 1100, -700};
        const double axes[3][3] = {{1, 0, 0}, {0, r, r}, {0, -r, r}};  // right, up, forward
        double view[16] = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) view[4 * i + j] = axes[j][i];
        for (int j = 0; j < 3; ++j) view[12 + j] = -(eye[0] * axes[j][0] + eye[1] * axes[j][1] + eye[2] * axes[j][2]);
        view[15] = 1;
        const double n = 50, f = 5000, sy = 1.0 / std::tan(0.5), sx = sy * targetheight / targetwidth;
        const double projection[16] = {sx, 0, 0, 0, 0, -sy, 0, 0, 0, 0, (f + n) / (f - n), 1,
                                       0, 0, -2 * f * n / (f - n), 0};
        for (int i = 0; i < 16; ++i) context->viewmatrix[i] = float(view[i]);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) sum += view[4 * row + k] * projection[4 * k + column];
                context->viewprojection[4 * row + column] = float(sum);
            }
    }

    void frame() {
        target.cleardepth();
        for (int x = 0; x < gridsize; ++x)
            for (int z = 0; z < gridsize; ++z) g->tiles[g->tileindex(x, z)]->draw(state, *g, x, z);
    }
};

scene& theground() {
    static scene s;
    return s;
}

void run(benchmark::State& state, bool colour, bool heightblend) {
    scene& s = theground();
    currentcolourbuffer = colour ? s.target.colour : nullptr;
    s.context->heightblendenabled = heightblend;
    int64_t tiles = 0;
    for (auto _ : state) {
        s.frame();
        tiles += gridsize * gridsize;
        benchmark::ClobberMemory();
    }
    currentcolourbuffer = s.target.colour;
    s.context->heightblendenabled = false;
    state.counters["tiles/s"] = benchmark::Counter(double(tiles), benchmark::Counter::kIsRate);
    state.counters["Mpixels/s"] =
        benchmark::Counter(double(tiles) / (gridsize * gridsize) * s.pixelsperframe / 1e6, benchmark::Counter::kIsRate);
}

void BM_tiles(benchmark::State& state) { run(state, true, state.range(0) != 0); }
void BM_depthonly(benchmark::State& state) { run(state, false, false); }

BENCHMARK(BM_tiles)->ArgName("heightblend")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_depthonly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
