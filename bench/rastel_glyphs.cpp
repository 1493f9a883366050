// A line of 100 glyphs of 8 x 13 coverage bytes into a 1024 x 768 target:
// the coverage draw, the tinted draw at alpha 0x80 and the palette draw, in
// glyphs and Mpixels per second. Beside them in the same run: pixman's OVER
// of a solid colour through the same glyphs as a8 masks at the same places,
// and, for the palette draw, a plain per-pixel lookup loop.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <new>
#include <random>

#include "bench/benchcontext.h"
#include "bench/ratioreporter.h"
#include "draw2d/glyphfont.h"
#include "platform/support/aligned.h"
#include "rastel/canvas/canvas.h"
#include "rastel/canvas/rendercontext.h"

using namespace rastel;

namespace {

// The frame is 1024 x 768, and each of the 100 glyphs is 8 x 13, which is 104 coverage bytes a
// glyph.
constexpr int32_t framewidth = 1024, frameheight = 768, glyphs = 100, gw = 8, gh = 13;

// Glyphs sit 9 pixels apart, one clear column after each 8-wide glyph, starting at x = 20. The
// last glyph, i = 99, starts at 20 + 891 = 911 and ends at 918, well inside the 1024 width.
int32_t glyphx(int32_t i) { return 20 + 9 * i; }
// Rows 100 to 112 are drawn. This is far from every edge, so no draw here exercises clipping.
constexpr int32_t liney = 100;

struct scene {
    canvas target{nullptr, nullptr, framewidth, frameheight};
    benchcontext bench{0, &target};
    rendercontext* context = bench.context;
    // The arena holds 1 << 20 (1,048,576) units and is passed to makeset for both glyph sets.
    memorymanager arena{1 << 20};
    font f;
    std::unique_ptr<glyphset> set;
    std::unique_ptr<paletteglyphset> paletteset;

    scene() {
        // A fixed seed gives every benchmark in the run the same glyphs and palette, so the ratios
        // compare like with like.
        std::mt19937 random(5);
        for (int32_t g = 0; g < glyphs; ++g) {
            std::vector<uint8_t> image(gw * gh);
            // About one byte in three is forced to zero, and the rest take a random value. Zero
            // coverage bytes are the ones the lookup loop below skips.
            for (uint8_t& b : image) b = random() % 3 == 0 ? 0 : uint8_t(random());
            f.add(gw, gh, image);
        }
        // There are 256 entries, so any coverage byte is a valid palette index, and each entry is
        // forced opaque by the 0xFF top byte.
        for (int i = 0; i < 256; ++i) f.palette.push_back(jint(random() | 0xFF000000u));
        // Both sets are made only after the font's images and palette are complete.
        set = makeset<glyphset>(arena, f);
        paletteset = makeset<paletteglyphset>(arena, f);
    }
    // The sets are released in declaration order, set first. The implicit member teardown would
    // release paletteset first.
    ~scene() {
        set.reset();
        paletteset.reset();
    }
};

// Both counters count every drawn glyph as 104 pixels, whether or not its coverage is zero. One
// iteration is 100 glyphs, or 10,400 pixels.
void counters(benchmark::State& state) {
    const double n = double(state.iterations()) * glyphs;
    state.counters["glyphs/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["Mpixels/s"] = benchmark::Counter(n * gw * gh / 1e6, benchmark::Counter::kIsRate);
}

void BM_drawcoverage(benchmark::State& state) {
    scene s;
    for (auto _ : state) {
        // The top byte of the colour is 0 here, against 0x80 in the tinted draw. The RGB part,
        // FFC080, is shared with the pixman peer.
        for (int32_t i = 0; i < glyphs; ++i) s.set->drawcoverage(i, glyphx(i), liney, 0x00FFC080u);
        // Keeps the writes to the target's colour buffer from being treated as dead between
        // iterations.
        benchmark::ClobberMemory();
    }
    counters(state);
}
BENCHMARK(BM_drawcoverage);

void BM_drawtinted_alpha80(benchmark::State& state) {
    scene s;
    for (auto _ : state) {
        for (int32_t i = 0; i < glyphs; ++i) s.set->drawtinted(i, glyphx(i), liney, 0x80FFC080u);
        benchmark::ClobberMemory();
    }
    counters(state);
}
BENCHMARK(BM_drawtinted_alpha80);

void BM_pixman_over_a8(benchmark::State& state) {
    scene s;
    pixman_image_t* destination = pixman_image_create_bits(PIXMAN_a8r8g8b8, framewidth, frameheight,
                                                           s.target.colourbuffer, framewidth * 4);
    // pixman channels are 16-bit. 0xFFFF, 0xC0C0 and 0x8080 repeat the FF, C0 and 80 bytes of the
    // colour above, at full alpha.
    const pixman_color_t colour{0xFFFF, 0xC0C0, 0x8080, 0xFFFF};
    pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
    std::vector<pixman_image_t*> masks;
    for (auto& image : s.f.images)
        masks.push_back(pixman_image_create_bits(PIXMAN_a8, gw, gh, reinterpret_cast<uint32_t*>(image.data()), gw));
    for (auto _ : state) {
        // Each glyph is composited at the same (glyphx(i), liney) as our draws, with the mask read
        // from its origin over the full 8 x 13.
        for (int32_t i = 0; i < glyphs; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, solid, masks[size_t(i)], destination, 0, 0, 0, 0, glyphx(i), liney,
                                     gw, gh);
        benchmark::ClobberMemory();
    }
    counters(state);
    // The masks point into the font's images, so they are released here, before the scene that
    // owns those bytes is destroyed.
    for (pixman_image_t* m : masks) pixman_image_unref(m);
    pixman_image_unref(solid);
    pixman_image_unref(destination);
}
BENCHMARK(BM_pixman_over_a8);

void BM_palettedraw(benchmark::State& state) {
    scene s;
    for (auto _ : state) {
        for (int32_t i = 0; i < glyphs; ++i) s.paletteset->draw(i, glyphx(i), liney, 0, false);
        benchmark::ClobberMemory();
    }
    counters(state);
}
BENCHMARK(BM_palettedraw);

void BM_palette_lookuploop(benchmark::State& state) {
    scene s;
    const std::vector<jint>& palette = s.f.palette;
    for (auto _ : state) {
        for (int32_t i = 0; i < glyphs; ++i) {
            const uint8_t* bytes = s.f.images[size_t(i)].data();
            // The multiplication is done in int64_t. For glyph 0, row starts at 100 * 1024 + 20 =
            // 102,420.
            uint32_t* row = s.target.colourbuffer + int64_t(liney) * framewidth + glyphx(i);
            // bytes walks the glyph's 104 bytes row by row, while row steps one frame line per
            // glyph row. A zero byte leaves the pixel as it was.
            for (int32_t y = 0; y < gh; ++y, row += framewidth)
                for (int32_t x = 0; x < gw; ++x, ++bytes)
                    if (*bytes != 0) row[x] = uint32_t(palette[*bytes]);
        }
        benchmark::ClobberMemory();
    }
    counters(state);
}
BENCHMARK(BM_palette_lookuploop);

}  // namespace

int main(int argc, char** argv) {
    // Each of our benchmarks is paired with its peer from the same run.
    ratioreporter reporter("ratios (ours / peer, below 1 is faster):",
                           {{"BM_drawcoverage", {"BM_pixman_over_a8"}},
                            {"BM_drawtinted_alpha80", {"BM_pixman_over_a8"}},
                            {"BM_palettedraw", {"BM_palette_lookuploop"}}});
    return runwithratios(argc, argv, reporter);
}
