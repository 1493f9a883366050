// 1,000 textured point sprites of 17 x 17 pixels and 1,000 circles of radius
// 8 through drawpointsprites into a 1024 x 768 target with colour and depth,
// against 1,000 direct calls of the depth-tested scaled blit and of
// fillcircle with the same records: the gap is projection, cull and the
// texture lookups.
#include <benchmark/benchmark.h>

#include <new>
#include <random>
#include <vector>

#include "bench/benchcontext.h"
#include "bench/ratioreporter.h"
#include "platform/support/aligned.h"
#include "rastel/canvas/canvas.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/sprite.h"
#include "rastel/canvas/texturecache/texturecache.h"
#include "rastel/canvas/viewport.h"
#include "rastel/draw2d/blitscaled.h"
#include "rastel/draw2d/fills.h"
#include "rastel/draw2d/pointsprites.h"

using namespace rastel;

namespace {

// 1,000 points share 8 textures, so each texture is used by 125 sprites.
constexpr int32_t framewidth = 1024, frameheight = 768, points = 1000, textures = 8;
// The records are r + 1 = 17 pixels square, and the circles take r / 2 = 8 as their radius.
constexpr int32_t r = 16;  // projected size: 17 x 17 sprites, circles of radius 8

// A current context with a texture cache of 8 textures, bound to a canvas,
// a camera mapping world (X, Y, 0) to screen (X + 512, Y + 384, 0.5), and a
// render state on it.
struct scene {
    canvas target{nullptr, nullptr, framewidth, frameheight};
    benchcontext bench{benchcontext::textures | benchcontext::drawstate, &target};
    rendercontext* context = bench.context;
    renderstate* state = bench.state;
    std::vector<int32_t> positions, colours, sizes;
    std::vector<int16_t> ids;
    std::vector<blitrecord> records;

    explicit scene(bool circles) {
        // The viewport covers the whole frame with a depth range of 0 to 1.
        setviewport({0, 0, framewidth, frameheight, 0.0f, 1.0f});
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // The diagonal scales X by 1/512, Y by 1/384 and Z by 1/1024.
        const float projection[16] = {1.0f / 512, 0, 0, 0, 0, 1.0f / 384, 0, 0, 0, 0, 1.0f / 1024, 0, 0, 0, 0, 1};
        context->setviewmatrix(identity);
        context->setprojectionmatrix(projection);
        // A fixed seed keeps the textures, positions and colours the same for each benchmark in
        // the run.
        std::mt19937 random(3);
        std::vector<uint32_t> texels(texturesize * texturesize);
        int32_t values[texturedescriptionvalues] = {};
        for (int16_t id = 0; id < textures; ++id) {
            // Setting the top bit gives every texel an alpha of at least 0x80, so each sprite
            // blends partly over the target.
            for (uint32_t& t : texels) t = random() | 0x80000000u;
            context->textures->settexture(id, texels.data(), values);
            // Each texture is requested once during setup, before any timed loop, which also asks
            // for it through gettexture.
            context->textures->gettexture(id);
        }
        for (int32_t i = 0; i < points; ++i) {
            // x falls in 20 to 1003 and y in 20 to 747, so a 17 x 17 sprite centred on the point,
            // spanning x - 8 to x + 8, stays inside the frame.
            const int32_t x = int32_t(random() % (framewidth - 40)) + 20, y = int32_t(random() % (frameheight - 40)) + 20;
            // Positions are scaled by 4096, so after the camera's offset the point lands on screen
            // pixel (x, y). For example, x = 100 is stored as -412 * 4096 and maps to screen
            // column 100.
            positions.insert(positions.end(), {(x - 512) * 4096, (y - 384) * 4096, 0});
            colours.push_back(int32_t(random() | 0x80000000u));
            // r * 2048 = 32768, which is 8 in the same 4096 scale as the positions.
            sizes.push_back(r * 2048);
            // An id of -1 marks a point as a circle. Textured points cycle through ids 0 to 7.
            ids.push_back(circles ? int16_t(-1) : int16_t(i % textures));
            // The record carries the same sprite as a direct blit: its top-left corner is r / 2 up
            // and left of the point, its depth is the 0.5 the camera gives Z = 0, and it has the
            // same colour.
            records.push_back({x - r / 2, y - r / 2, 0.5f, uint32_t(colours.back()), r + 1, r + 1});
        }
    }
    // The batch points into the scene's vectors, so it is valid only while the scene lives.
    pointbatch batch() const { return {positions.data(), colours.data(), sizes.data(), ids.data(), points}; }
    // The sprite covers the whole texture, using the texture cache's row pitch.
    sprite over(int16_t id) const {
        return {0, 0, 0, 0, texturesize, texturesize, texturerowpitch, context->textures->gettexture(id)->texels};
    }
};

void counters(benchmark::State& state) {
    // Both counters count every point, whether it is drawn or culled.
    state.SetItemsProcessed(int64_t(state.iterations()) * points);
    state.counters["points/s"] = benchmark::Counter(double(state.iterations()) * points, benchmark::Counter::kIsRate);
}

void BM_pointsprites_textured(benchmark::State& state) {
    scene s(false);
    const pointbatch b = s.batch();
    for (auto _ : state) {
        drawpointsprites(*s.state, b);
        benchmark::ClobberMemory();
    }
    counters(state);
}
BENCHMARK(BM_pointsprites_textured);

void BM_direct_blitspritescaleddepth(benchmark::State& state) {
    scene s(false);
    // The blit function is chosen once, outside the timed loop, for modulated colour with alpha
    // blending.
    const spritedraw blit = chooseblitspritescaleddepth(int32_t(colourop::modulate), int32_t(blendmode::alphablend));
    std::vector<sprite> sprites;
    for (int16_t id = 0; id < textures; ++id) sprites.push_back(s.over(id));
    for (auto _ : state) {
        // i % textures picks the same texture that the point batch gives point i.
        for (int32_t i = 0; i < points; ++i) blit(sprites[size_t(i % textures)], s.records[size_t(i)]);
        benchmark::ClobberMemory();
    }
    counters(state);
}
BENCHMARK(BM_direct_blitspritescaleddepth);

void BM_pointsprites_circles(benchmark::State& state) {
    scene s(true);
    const pointbatch b = s.batch();
    for (auto _ : state) {
        drawpointsprites(*s.state, b);
        benchmark::ClobberMemory();
    }
    counters(state);
}
BENCHMARK(BM_pointsprites_circles);

void BM_direct_fillcircle(benchmark::State& state) {
    scene s(true);
    for (auto _ : state) {
        for (const blitrecord& rec : s.records)
            fillcircle(*s.context, rec.x + r / 2, rec.y + r / 2, rec.z, r / 2, rec.colour, 1);
        benchmark::ClobberMemory();
    }
    counters(state);
}
BENCHMARK(BM_direct_fillcircle);

}  // namespace

int main(int argc, char** argv) {
    // Each point-sprite run is set against the direct calls that draw the same records.
    ratioreporter reporter("ratios (point sprites / direct calls, above 1 is the cost of projection, cull and lookups):",
                           {{"BM_pointsprites_textured", {"BM_direct_blitspritescaleddepth"}},
                            {"BM_pointsprites_circles", {"BM_direct_fillcircle"}}});
    return runwithratios(argc, argv, reporter);
}
