// Scaled and transformed sprite blits into a 1024 x 768 target, in
// Mpixels/s, sprites of random non-premultiplied alpha:
// - a 64 x 64 sprite enlarged and a 256 x 256 one shrunk to 128 x 128 at 16
//   random places, beside pixman's SRC and OVER of premultiplied copies
//   through the same scale, NEAREST;
// - the depth-tested family at the same sizes: the sprite wholly in front of
//   the stored depths, wholly behind them, and half behind (stored depths in
//   stripes 64 columns wide, so every 128-wide sprite meets as many near
//   columns as far ones), each beside the visible one;
// - a 256 x 256 sprite turned by 30 degrees and the same sprite unturned,
//   centred in the target, beside pixman through the same affine mapping,
//   NEAREST, its destination clipped to the pixels ours draws.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/draw2dscene.h"
#include "bench/pixmanpeer.h"
#include "bench/ratioreporter.h"
#include "rastel/draw2d/blitscaled.h"
#include "rastel/draw2d/blittransformed.h"

using namespace rastel;
using namespace draw2dscene;

namespace {

constexpr uint32_t colour = 0x80C0A060u;
constexpr int32_t drawn = 128, copies = 16;

struct scaledscene {
    boundcanvas frame;
    int32_t size;  // the sprite's side, drawn at 128
    ownedsprite image;
    std::vector<place> at;
    explicit scaledscene(const benchmark::State& state)
        : size(int32_t(state.range(0))), image(randomsprite(size, size, 31)), at(places(copies, drawn, drawn, 32)) {}
};

void scaled(benchmark::State& state, colourop op, blendmode blend) {
    scaledscene s(state);
    const spritedraw draw = chooseblitspritescaled(int32_t(op), int32_t(blend));
    for (auto _ : state) {
        for (const place& p : s.at) draw(*s.image, blitrecord{p.x, p.y, 0.0f, colour, drawn, drawn});
        benchmark::ClobberMemory();
    }
    pixelrate(state, double(copies) * drawn * drawn);
}

void pixmanscaled(benchmark::State& state, pixman_op_t op) {
    scaledscene s(state);
    const pixmanpeer::image destination = pixmanpeer::image::over(s.frame.target);
    const pixmanpeer::image source = pixmanpeer::image::premultiplied(*s.image);
    pixman_transform_t scale;
    const pixman_fixed_t factor = pixman_double_to_fixed(double(s.size) / drawn);
    pixman_transform_init_scale(&scale, factor, factor);
    pixman_image_set_transform(source.get(), &scale);
    pixman_image_set_filter(source.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        for (const place& p : s.at)
            pixman_image_composite32(op, source.get(), nullptr, destination.get(), 0, 0, 0, 0, p.x, p.y, drawn, drawn);
        benchmark::ClobberMemory();
    }
    pixelrate(state, double(copies) * drawn * drawn);
}

// Stored depth 0.5: the sprite at z 0.25 passes everywhere, at 0.75 nowhere;
// the half-hidden sprite meets stripes of 0.0 and 1.0 at z 0.5.
enum class cover { visible, hidden, half };

void scaleddepth(benchmark::State& state, cover c) {
    scaledscene s(state);
    if (c == cover::half)
        for (int64_t i = 0; i < int64_t(framewidth) * frameheight; ++i)
            s.frame.target.depthbuffer[i] = (i % framewidth) / 64 % 2 == 0 ? 0.0f : 1.0f;
    const float z = c == cover::visible ? 0.25f : c == cover::hidden ? 0.75f : 0.5f;
    const spritedraw draw = chooseblitspritescaleddepth(int32_t(colourop::modulate), int32_t(blendmode::alphablend));
    for (auto _ : state) {
        for (const place& p : s.at) draw(*s.image, blitrecord{p.x, p.y, z, colour, drawn, drawn});
        benchmark::ClobberMemory();
    }
    pixelrate(state, double(copies) * drawn * drawn);
}

// The transformed sprite: 256 x 256 turned by `degrees` about the target's centre.
constexpr int32_t side = 256;

struct turnedscene {
    boundcanvas frame;
    ownedsprite image = randomsprite(side, side, 41);
    transformrecord record{};
    int64_t pixels = 0;  // that the draw writes
    std::vector<pixman_box32_t> rows;  // the same pixels, a box per row

    explicit turnedscene(const benchmark::State& state) {
        const double angle = double(state.range(0)) * M_PI / 180, c = std::cos(angle), s = std::sin(angle);
        auto corner = [&](double u, double v, float& x, float& y) {
            x = float(framewidth / 2 + c * u - s * v);
            y = float(frameheight / 2 + s * u + c * v);
        };
        corner(-side / 2, -side / 2, record.x0, record.y0);
        corner(side / 2, -side / 2, record.x1, record.y1);
        corner(-side / 2, side / 2, record.x2, record.y2);
        record.colour = colour;
        // The drawn pixels, found by drawing once with a sprite of no zero words onto zeros.
        ownedsprite marker = randomsprite(side, side, 42);
        for (int64_t i = 0; i < int64_t(side) * side; ++i) marker->pixels[i] |= 1;
        std::fill_n(frame.target.colourbuffer, size_t(framewidth) * frameheight, 0u);
        chooseblitspritetransformed(int32_t(colourop::plain), int32_t(blendmode::copy))(*marker, record);
        for (int32_t y = 0; y < frameheight; ++y) {
            int32_t first = framewidth, end = 0;
            for (int32_t x = 0; x < framewidth; ++x)
                if (*frame.pixel(x, y) != 0) {
                    first = std::min(first, x);
                    end = x + 1;
                    ++pixels;
                }
            if (first < end) rows.push_back({first, y, end, y + 1});
        }
    }
};

void turned(benchmark::State& state, colourop op, blendmode blend) {
    turnedscene s(state);
    const transformdraw draw = chooseblitspritetransformed(int32_t(op), int32_t(blend));
    for (auto _ : state) {
        draw(*s.image, s.record);
        benchmark::ClobberMemory();
    }
    pixelrate(state, double(s.pixels));
}

// pixman maps destination to source: the inverse of the corners' mapping,
// anchored at the first drawn row's box.
void pixmanturned(benchmark::State& state, pixman_op_t op) {
    turnedscene s(state);
    const pixmanpeer::image destination = pixmanpeer::image::over(s.frame.target);
    const pixmanpeer::image source = pixmanpeer::image::premultiplied(*s.image);
    pixman_region32_t clip;
    pixman_region32_init_rects(&clip, s.rows.data(), int(s.rows.size()));
    pixman_image_set_clip_region32(destination.get(), &clip);
    const pixman_box32_t box = *pixman_region32_extents(&clip);
    const double ax = (s.record.x1 - s.record.x0) / side, ay = (s.record.y1 - s.record.y0) / side;
    const double bx = (s.record.x2 - s.record.x0) / side, by = (s.record.y2 - s.record.y0) / side;
    const double det = ax * by - bx * ay;
    // (u, v) = inverse * ((box corner + (i, j)) - corner 0)
    const double m00 = by / det, m01 = -bx / det, m10 = -ay / det, m11 = ax / det;
    const double ox = box.x1 - s.record.x0, oy = box.y1 - s.record.y0;
    pixman_transform_t inverse;
    pixman_transform_init_identity(&inverse);
    inverse.matrix[0][0] = pixman_double_to_fixed(m00);
    inverse.matrix[0][1] = pixman_double_to_fixed(m01);
    inverse.matrix[0][2] = pixman_double_to_fixed(m00 * ox + m01 * oy);
    inverse.matrix[1][0] = pixman_double_to_fixed(m10);
    inverse.matrix[1][1] = pixman_double_to_fixed(m11);
    inverse.matrix[1][2] = pixman_double_to_fixed(m10 * ox + m11 * oy);
    pixman_image_set_transform(source.get(), &inverse);
    pixman_image_set_filter(source.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(op, source.get(), nullptr, destination.get(), 0, 0, 0, 0, box.x1, box.y1,
                                 box.x2 - box.x1, box.y2 - box.y1);
        benchmark::ClobberMemory();
    }
    pixelrate(state, double(s.pixels));
    pixman_region32_fini(&clip);
}

template <class Function, class... Mode>
void add(std::initializer_list<int64_t> args, const char* name, Function function, Mode... mode) {
    auto* b = benchmark::RegisterBenchmark(name, function, mode...);
    for (int64_t a : args) b->Arg(a);
}

}  // namespace

int main(int argc, char** argv) {
    const std::initializer_list<int64_t> sizes{64, 256}, angles{30, 0};
    add(sizes, "BM_scaled_plain_copy", scaled, colourop::plain, blendmode::copy);
    add(sizes, "BM_scaled_plain_alphablend", scaled, colourop::plain, blendmode::alphablend);
    add(sizes, "BM_scaled_modulate_alphablend", scaled, colourop::modulate, blendmode::alphablend);
    add(sizes, "BM_pixman_src_scaled", pixmanscaled, PIXMAN_OP_SRC);
    add(sizes, "BM_pixman_over_scaled", pixmanscaled, PIXMAN_OP_OVER);
    add(sizes, "BM_scaleddepth_visible", scaleddepth, cover::visible);
    add(sizes, "BM_scaleddepth_hidden", scaleddepth, cover::hidden);
    add(sizes, "BM_scaleddepth_half", scaleddepth, cover::half);
    add(angles, "BM_turned_plain_copy", turned, colourop::plain, blendmode::copy);
    add(angles, "BM_turned_plain_alphablend", turned, colourop::plain, blendmode::alphablend);
    add(angles, "BM_pixman_src_turned", pixmanturned, PIXMAN_OP_SRC);
    add(angles, "BM_pixman_over_turned", pixmanturned, PIXMAN_OP_OVER);
    ratioreporter reporter(
        "ratios (ours / peer, below 1 is faster; /64 enlarged, /256 shrunk to 128, /30 and /0 degrees turned):",
        {{"BM_scaled_plain_copy", {"BM_pixman_src_scaled"}},
         {"BM_scaled_plain_alphablend", {"BM_pixman_over_scaled"}},
         {"BM_scaled_modulate_alphablend", {"BM_pixman_over_scaled"}},
         {"BM_scaleddepth_visible", {"BM_scaled_modulate_alphablend"}},
         {"BM_scaleddepth_hidden", {"BM_scaleddepth_visible"}},
         {"BM_scaleddepth_half", {"BM_scaleddepth_visible"}},
         {"BM_turned_plain_copy", {"BM_pixman_src_turned"}},
         {"BM_turned_plain_alphablend", {"BM_pixman_over_turned"}}});
    std::vector<char*> args = shortrun(argc, argv);
    return runwithratios(int(args.size()) - 1, args.data(), reporter);
}
