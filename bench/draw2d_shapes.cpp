// Lines, circles and span masks into a 1024 x 768 target, in Mpixels/s:
// - lines in copy and alphablend: 64 horizontal runs of 1024 pixels, 64
//   vertical runs of 768, and 16 lines of 700 pixels at 45 degrees and at a
//   slope of 1 in 4, beside a plain loop applying the same rule to the same
//   pixels at addresses worked out beforehand (and memset for the
//   horizontal copy);
// - filled circles of radius 8, 50 and 200 at random places, copy and
//   alphablend, with the depth test (every pixel passing) and without a
//   depth buffer, beside fillrect of as many pixels at the same places;
// - fillspanmask of a 200-row mask of random spans beside a memset per span.
#include <benchmark/benchmark.h>

#include <cstring>
#include <numeric>
#include <string>

#include "bench/draw2dscene.h"
#include "bench/ratioreporter.h"
#include "rastel/canvas/fill.h"
#include "rastel/draw2d/blendrules.h"
#include "rastel/draw2d/fills.h"
#include "rastel/draw2d/lines.h"
#include "support/maskbuilder.h"

using namespace rastel;
using namespace draw2dscene;

namespace {

constexpr uint32_t opaque = 0xFF5A5A5Au, translucent = 0x805A5A5Au;  // memset can store 0x5A bytes

uint32_t colourfor(int32_t blend) { return blend == fillcopy ? opaque : translucent; }

struct line {
    int32_t x0, y0, x1, y1;
};

std::vector<line> lines(const std::string& kind) {
    std::vector<line> out;
    for (int32_t i = 0; i < 64; ++i) {
        if (kind == "horizontal") out.push_back({0, 3 + 11 * i, framewidth - 1, 3 + 11 * i});
        if (kind == "vertical") out.push_back({5 + 15 * i, 0, 5 + 15 * i, frameheight - 1});
        if (kind == "45deg" && i < 16) out.push_back({10 + 17 * i, 30, 10 + 17 * i + 699, 30 + 699});
        if (kind == "shallow" && i < 16) out.push_back({100 + i, 200 + 23 * i, 100 + i + 699, 200 + 23 * i + 175});
    }
    return out;
}

// The pixels each line writes, in the order it writes them (left to right,
// top to bottom), found by drawing it alone onto zeros.
std::vector<uint32_t*> lineaddresses(boundcanvas& frame, const std::vector<line>& all) {
    std::vector<uint32_t*> out;
    std::fill_n(frame.target.colourbuffer, size_t(framewidth) * frameheight, 0u);
    for (const line& l : all) {
        drawline(*frame.context, l.x0, l.y0, l.x1, l.y1, opaque, fillcopy);
        for (int32_t y = l.y0; y <= l.y1; ++y)
            for (int32_t x = l.x0; x <= l.x1; ++x)
                if (*frame.pixel(x, y) != 0) {
                    out.push_back(frame.pixel(x, y));
                    *frame.pixel(x, y) = 0;
                }
    }
    return out;
}

void drawlines(benchmark::State& state, std::string kind, int32_t blend) {
    boundcanvas frame;
    const std::vector<line> all = lines(kind);
    const double pixels = double(lineaddresses(frame, all).size());
    const uint32_t colour = colourfor(blend);
    for (auto _ : state) {
        for (const line& l : all) drawline(*frame.context, l.x0, l.y0, l.x1, l.y1, colour, blend);
        benchmark::ClobberMemory();
    }
    pixelrate(state, pixels);
}

void looplines(benchmark::State& state, std::string kind, int32_t blend) {
    boundcanvas frame;
    const std::vector<uint32_t*> addresses = lineaddresses(frame, lines(kind));
    withblendrule(colourfor(blend), blend, [&](auto rule) {
        for (auto _ : state) {
            for (uint32_t* p : addresses) *p = rule(*p);
            benchmark::ClobberMemory();
        }
    });
    pixelrate(state, double(addresses.size()));
}

void memsetlines(benchmark::State& state) {
    boundcanvas frame;
    const std::vector<line> all = lines("horizontal");
    for (auto _ : state) {
        for (const line& l : all) std::memset(frame.pixel(l.x0, l.y0), 0x5A, size_t(l.x1 - l.x0 + 1) * 4);
        benchmark::ClobberMemory();
    }
    pixelrate(state, double(all.size()) * framewidth);
}

// Circles of radius r at random places wholly inside the target, about 2^17
// pixels in all; each one's pixel count found by drawing it onto zeros.
struct circlescene {
    boundcanvas frame;
    sprite colouronly;  // the same colour buffer bound without depth
    int32_t r;
    std::vector<place> centres;
    int64_t each = 0;
    explicit circlescene(const benchmark::State& state)
        : colouronly{0, 0, 0, 0, framewidth, frameheight, framewidth, frame.target.colourbuffer},
          r(int32_t(state.range(0))),
          centres(places(std::max(1, (1 << 17) / (4 * r * r)), 2 * r + 1, 2 * r + 1, 51)) {
        for (place& c : centres) c = {c.x + r, c.y + r};
        std::fill_n(frame.target.colourbuffer, size_t(framewidth) * frameheight, 0u);
        fillcircle(*frame.context, centres[0].x, centres[0].y, 0.25f, r, opaque, fillcopy);
        for (int64_t i = 0; i < int64_t(framewidth) * frameheight; ++i) each += frame.target.colourbuffer[i] != 0;
    }
};

void circles(benchmark::State& state, int32_t blend, bool depth) {
    circlescene s(state);
    if (!depth) s.frame.context->bindsprite(&s.colouronly, nullptr);
    const uint32_t colour = colourfor(blend);
    for (auto _ : state) {
        for (const place& c : s.centres) fillcircle(*s.frame.context, c.x, c.y, 0.25f, s.r, colour, blend);
        benchmark::ClobberMemory();
    }
    pixelrate(state, double(s.each) * double(s.centres.size()));
}

// As many pixels as each circle, 2r + 1 wide from its top-left corner.
void rects(benchmark::State& state, int32_t blend) {
    circlescene s(state);
    const int32_t w = 2 * s.r + 1, h = int32_t(s.each / w), rest = int32_t(s.each % w);
    const uint32_t colour = colourfor(blend);
    for (auto _ : state) {
        for (const place& c : s.centres) {
            fillrect(*s.frame.context, c.x - s.r, c.y - s.r, w, h, colour, blend);
            fillrect(*s.frame.context, c.x - s.r, c.y - s.r + h, rest, 1, colour, blend);
        }
        benchmark::ClobberMemory();
    }
    pixelrate(state, double(s.each) * double(s.centres.size()));
}

// 200 rows of random spans, the mask's corner at (37, 100).
constexpr int32_t maskrowcount = 200, maskx = 37, masky = 100;

struct maskscene {
    boundcanvas frame;
    memorymanager manager{1 << 16};
    std::vector<jint> starts, lengths;
    std::unique_ptr<spanmask> mask;
    maskscene() {
        std::mt19937 random(61);
        for (int32_t k = 0; k < maskrowcount; ++k) {
            starts.push_back(jint(random() % 200));
            lengths.push_back(jint(100 + random() % 601));
        }
        mask = maskbuilder::makemask(manager, 900, maskrowcount, starts, lengths);
    }
    double pixels() const { return double(std::accumulate(lengths.begin(), lengths.end(), int64_t{0})); }
};

void BM_fillspanmask(benchmark::State& state) {
    maskscene s;
    for (auto _ : state) {
        fillspanmask(*s.frame.context, opaque, *s.mask, maskx, masky);
        benchmark::ClobberMemory();
    }
    pixelrate(state, s.pixels());
}

void BM_memset_spans(benchmark::State& state) {
    maskscene s;
    for (auto _ : state) {
        for (int32_t k = 0; k < maskrowcount; ++k)
            std::memset(s.frame.pixel(maskx + s.starts[size_t(k)], masky + k), 0x5A, size_t(s.lengths[size_t(k)]) * 4);
        benchmark::ClobberMemory();
    }
    pixelrate(state, s.pixels());
}
BENCHMARK(BM_fillspanmask);
BENCHMARK(BM_memset_spans);

}  // namespace

int main(int argc, char** argv) {
    for (const char* kind : {"horizontal", "vertical", "45deg", "shallow"})
        for (int32_t blend : {int32_t(fillcopy), int32_t(fillblend)}) {
            const std::string mode = blend == fillcopy ? "copy/" : "alphablend/";
            benchmark::RegisterBenchmark(("BM_line_" + mode + kind).c_str(), drawlines, std::string(kind), blend);
            benchmark::RegisterBenchmark(("BM_loop_" + mode + kind).c_str(), looplines, std::string(kind), blend);
        }
    benchmark::RegisterBenchmark("BM_memset/horizontal", memsetlines);
    for (int32_t blend : {int32_t(fillcopy), int32_t(fillblend)}) {
        const std::string mode = blend == fillcopy ? "copy" : "alphablend";
        benchmark::RegisterBenchmark(("BM_circle_" + mode + "_nodepth").c_str(), circles, blend, false)->Arg(8)->Arg(50)->Arg(200);
        benchmark::RegisterBenchmark(("BM_circle_" + mode + "_depth").c_str(), circles, blend, true)->Arg(8)->Arg(50)->Arg(200);
        benchmark::RegisterBenchmark(("BM_fillrect_" + mode).c_str(), rects, blend)->Arg(8)->Arg(50)->Arg(200);
    }
    ratioreporter reporter("ratios (ours / peer, below 1 is faster; lines: address loop, memset; depth: fillrect, no depth):",
                           {{"BM_line_copy", {"BM_loop_copy", "BM_memset"}},
                            {"BM_line_alphablend", {"BM_loop_alphablend"}},
                            {"BM_circle_copy_nodepth", {"BM_fillrect_copy"}},
                            {"BM_circle_alphablend_nodepth", {"BM_fillrect_alphablend"}},
                            {"BM_circle_copy_depth", {"BM_fillrect_copy", "BM_circle_copy_nodepth"}},
                            {"BM_circle_alphablend_depth", {"BM_fillrect_alphablend", "BM_circle_alphablend_nodepth"}},
                            {"BM_fillspanmask", {"BM_memset_spans"}}});
    std::vector<char*> args = shortrun(argc, argv);
    return runwithratios(int(args.size()) - 1, args.data(), reporter);
}
