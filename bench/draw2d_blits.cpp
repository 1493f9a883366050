// Unscaled sprite blits of 16 x 16, 64 x 64 and 256 x 256 sprites of random
// non-premultiplied alpha at random unaligned places in a 1024 x 768 target,
// in Mpixels/s: five pairs of colour operation and blend, the masked blit
// with a mask that lets every pixel through, and the tiled blit over a
// 1000 x 750 rectangle. Peers at the same sizes and places: pixman's SRC,
// OVER and ADD of premultiplied copies of the same sprites (NORMAL repeat
// for the tiles), and memcpy of the same rows.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/draw2dscene.h"
#include "bench/pixmanpeer.h"
#include "bench/ratioreporter.h"
#include "rastel/draw2d/blitsprite.h"
#include "support/maskbuilder.h"

using namespace rastel;
using namespace draw2dscene;

namespace {

constexpr uint32_t colour = 0x80C0A060u;  // the modulate and tint colour, alpha 0x80

// About 2^18 pixels an iteration at every size.
int32_t spritesfor(int32_t size) { return (1 << 18) / (size * size); }

struct spritescene {
    boundcanvas frame;
    int32_t size;
    ownedsprite image;
    std::vector<place> at;
    // The sprite comes from seed 21 and its places from seed 22, so every benchmark at one size
    // draws the same pixels at the same spots. spritesfor gives the count: at 16 that is 2^18 /
    // 256 = 1024 sprites, at 64 it is 64, and at 256 it is 4.
    explicit spritescene(const benchmark::State& state)
        : size(int32_t(state.range(0))), image(randomsprite(size, size, 21)), at(places(spritesfor(size), size, size, 22)) {}
    // Counts every drawn pixel, including those the alpha leaves unchanged. At 64 this is 64
    // sprites x 64 x 64 = 262144.
    double pixels() const { return double(at.size()) * size * size; }
};

// The draw function is picked once, before the timed loop, so choosing it is not part of the
// timing. Its record passes zeros in the two fields where the tiled draw passes the rectangle's
// width and height.
void blit(benchmark::State& state, colourop op, blendmode blend) {
    spritescene s(state);
    const spritedraw draw = chooseblitsprite(int32_t(op), int32_t(blend));
    for (auto _ : state) {
        for (const place& p : s.at) draw(*s.image, blitrecord{p.x, p.y, 0.0f, colour, 0, 0});
        // Keeps the compiler from dropping the target stores, since nothing reads the target
        // afterwards.
        benchmark::ClobberMemory();
    }
    pixelrate(state, s.pixels());
}

// Every mask row starts at column 0 and spans framewidth, so the mask test runs on each pixel but
// rejects none. Its cost is then measured against the same OVER peer as the plain alphablend.
void blitmasked(benchmark::State& state) {
    spritescene s(state);
    // Declared before the mask, so it is destroyed after the mask.
    memorymanager manager(1 << 16);
    const auto mask = maskbuilder::makemask(manager, framewidth, frameheight, std::vector<jint>(frameheight, 0),
                                            std::vector<jint>(frameheight, framewidth));
    for (auto _ : state) {
        for (const place& p : s.at)
            blitspritemasked<colourop::plain, blendmode::alphablend>(
                *s.image, maskedblitrecord{{p.x, p.y, 0.0f, colour, 0, 0}, mask.get(), 0, 0});
        benchmark::ClobberMemory();
    }
    pixelrate(state, s.pixels());
}

// The destination wraps the same target that ours draws into. Each composite has no mask and
// covers a size x size square at one of the shared places.
void pixmanblit(benchmark::State& state, pixman_op_t op) {
    spritescene s(state);
    const pixmanpeer::image destination = pixmanpeer::image::over(s.frame.target);
    const pixmanpeer::image source = pixmanpeer::image::premultiplied(*s.image);
    for (auto _ : state) {
        for (const place& p : s.at)
            pixman_image_composite32(op, source.get(), nullptr, destination.get(), 0, 0, 0, 0, p.x, p.y, s.size, s.size);
        benchmark::ClobberMemory();
    }
    pixelrate(state, s.pixels());
}

// Copies each sprite row, size x 4 bytes, onto the target row at the place. This gives a floor for
// the copy blits with no blending or clipping.
void memcpyrows(benchmark::State& state) {
    spritescene s(state);
    for (auto _ : state) {
        for (const place& p : s.at)
            for (int32_t r = 0; r < s.size; ++r)
                std::memcpy(s.frame.pixel(p.x, p.y + r), s.image->pixels + int64_t(r) * s.size, size_t(s.size) * 4);
        benchmark::ClobberMemory();
    }
    pixelrate(state, s.pixels());
}

// The tiled rectangle.
constexpr int32_t tilex = 13, tiley = 7, tilewidth = 1000, tileheight = 750;

// One draw per iteration fills the whole 1000 x 750 rectangle, repeating the sprite across it. So
// the rate counts 750000 pixels whatever the sprite's size, and only the tile shape changes with
// the argument.
void tile(benchmark::State& state, colourop op, blendmode blend) {
    spritescene s(state);
    const spritedraw draw = choosetilesprite(int32_t(op), int32_t(blend));
    for (auto _ : state) {
        draw(*s.image, blitrecord{tilex, tiley, 0.0f, colour, tilewidth, tileheight});
        benchmark::ClobberMemory();
    }
    pixelrate(state, double(tilewidth) * tileheight);
}

void pixmantile(benchmark::State& state, pixman_op_t op) {
    spritescene s(state);
    const pixmanpeer::image destination = pixmanpeer::image::over(s.frame.target);
    const pixmanpeer::image source = pixmanpeer::image::premultiplied(*s.image);
    // NORMAL repeat makes pixman wrap the source across the rectangle, matching the tiled draw.
    pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_NORMAL);
    for (auto _ : state) {
        pixman_image_composite32(op, source.get(), nullptr, destination.get(), 0, 0, 0, 0, tilex, tiley, tilewidth,
                                 tileheight);
        benchmark::ClobberMemory();
    }
    pixelrate(state, double(tilewidth) * tileheight);
}

template <class Function, class... Mode>
void add(const char* name, Function function, Mode... mode) {
    // Each benchmark runs at sprite sides 16, 64 and 256, which spritescene reads as range(0).
    benchmark::RegisterBenchmark(name, function, mode...)->Arg(16)->Arg(64)->Arg(256);
}

}  // namespace

int main(int argc, char** argv) {
    add("BM_blit_plain_copy", blit, colourop::plain, blendmode::copy);
    add("BM_blit_tint_copy", blit, colourop::tint, blendmode::copy);
    add("BM_blit_plain_alphablend", blit, colourop::plain, blendmode::alphablend);
    add("BM_blit_modulate_alphablend", blit, colourop::modulate, blendmode::alphablend);
    add("BM_blit_plain_additive", blit, colourop::plain, blendmode::additive);
    add("BM_blitmasked_plain_alphablend", blitmasked);
    add("BM_pixman_src", pixmanblit, PIXMAN_OP_SRC);
    add("BM_pixman_over", pixmanblit, PIXMAN_OP_OVER);
    add("BM_pixman_add", pixmanblit, PIXMAN_OP_ADD);
    add("BM_memcpy_rows", memcpyrows);
    add("BM_tile_plain_copy", tile, colourop::plain, blendmode::copy);
    add("BM_tile_plain_alphablend", tile, colourop::plain, blendmode::alphablend);
    add("BM_pixman_src_tiled", pixmantile, PIXMAN_OP_SRC);
    add("BM_pixman_over_tiled", pixmantile, PIXMAN_OP_OVER);
    // Each blit is divided by the listed peers' times. The two copy blits are set against both
    // pixman SRC and memcpy, because a copy is bounded by plain memory traffic as well as by
    // pixman.
    ratioreporter reporter("ratios (ours / peer, below 1 is faster; copies: pixman SRC, memcpy; others: pixman):",
                           {{"BM_blit_plain_copy", {"BM_pixman_src", "BM_memcpy_rows"}},
                            {"BM_blit_tint_copy", {"BM_pixman_src", "BM_memcpy_rows"}},
                            {"BM_blit_plain_alphablend", {"BM_pixman_over"}},
                            {"BM_blit_modulate_alphablend", {"BM_pixman_over"}},
                            {"BM_blit_plain_additive", {"BM_pixman_add"}},
                            {"BM_blitmasked_plain_alphablend", {"BM_pixman_over"}},
                            {"BM_tile_plain_copy", {"BM_pixman_src_tiled"}},
                            {"BM_tile_plain_alphablend", {"BM_pixman_over_tiled"}}});
    std::vector<char*> args = shortrun(argc, argv);
    return runwithratios(int(args.size()) - 1, args.data(), reporter);
}
