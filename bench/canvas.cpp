// Fill and scroll of a 1024 x 768 target against memset and memmove of the
// same bytes, and presentation of such a frame to an X window (frames per
// second; needs DISPLAY, e.g. under xvfb-run).
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>

#include "bench/benchcontext.h"
#include "bench/ratioreporter.h"
#include "platform/support/aligned.h"
#include "rastel/canvas/canvas.h"
#include "rastel/canvas/dibits.h"
#include "rastel/canvas/fill.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/scroll.h"

using namespace rastel;

namespace {

constexpr int32_t framewidth = 1024, frameheight = 768;
constexpr size_t framebytes = size_t(framewidth) * frameheight * 4;

struct boundframe {
    canvas target{nullptr, nullptr, framewidth, frameheight};
    benchcontext bench{0, &target};
    rendercontext* context = bench.context;
};

void setbytes(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(framebytes));
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_fillrect_whole(benchmark::State& state) {
    boundframe frame;
    uint32_t colour = 0;
    for (auto _ : state) {
        fillrect(*frame.context, 0, 0, framewidth, frameheight, colour++, fillcopy);
        benchmark::ClobberMemory();
    }
    setbytes(state);
}
BENCHMARK(BM_fillrect_whole);

void BM_fillrect_rows(benchmark::State& state) {
    boundframe frame;  // one column short: a run per row
    for (auto _ : state) {
        fillrect(*frame.context, 1, 0, framewidth - 1, frameheight, 0xFF102030u, fillcopy);
        benchmark::ClobberMemory();
    }
    setbytes(state);
}
BENCHMARK(BM_fillrect_rows);

void BM_fillrect_blend(benchmark::State& state) {
    boundframe frame;
    for (auto _ : state) {
        fillrect(*frame.context, 0, 0, framewidth, frameheight, 0x80102030u, fillblend);
        benchmark::ClobberMemory();
    }
    setbytes(state);
}
BENCHMARK(BM_fillrect_blend);

void BM_memset_frame(benchmark::State& state) {
    boundframe frame;
    int value = 0;
    for (auto _ : state) {
        std::memset(frame.target.colourbuffer, value++ & 255, framebytes);
        benchmark::ClobberMemory();
    }
    setbytes(state);
}
BENCHMARK(BM_memset_frame);

void BM_scroll_colour(benchmark::State& state) {
    boundframe frame;
    frame.context->depthbuffer = nullptr;  // colour only
    int32_t dy = 1;
    for (auto _ : state) {
        scrollboundbuffers(*frame.context, 0, dy);
        dy = -dy;
        benchmark::ClobberMemory();
    }
    setbytes(state);
}
BENCHMARK(BM_scroll_colour);

void BM_memmove_frame(benchmark::State& state) {
    boundframe frame;
    const size_t row = size_t(framewidth) * 4;
    bool down = true;
    for (auto _ : state) {
        char* bytes = reinterpret_cast<char*>(frame.target.colourbuffer);
        if (down) std::memmove(bytes + row, bytes, framebytes - row);
        else std::memmove(bytes, bytes + row, framebytes - row);
        down = !down;
        benchmark::ClobberMemory();
    }
    setbytes(state);
}
BENCHMARK(BM_memmove_frame);

// One connection and one window for the whole run. An X server started by
// xvfb-run resets when its last client leaves, and a connection opened while
// it resets is refused, dropped or left waiting: a display opened anew for
// each call of the benchmark met that reset between calls.
struct presentwindow {
    Display* display = XOpenDisplay(nullptr);
    Window window = 0;
    presentwindow() {
        if (display == nullptr) return;
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, framewidth, frameheight, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~presentwindow() {
        if (display == nullptr) return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    presentwindow(const presentwindow&) = delete;
    presentwindow& operator=(const presentwindow&) = delete;
};

void BM_present_frame(benchmark::State& state, const presentwindow& shown) {
    const int depth = DefaultDepth(shown.display, DefaultScreen(shown.display));
    const devicecontext device = {shown.display, shown.window, depth};
    canvas target(nullptr, nullptr, framewidth, frameheight);
    std::memset(target.colourbuffer, 0x40, framebytes);
    for (auto _ : state) {
        setdibitstodevice(device, 0, 0, framewidth, frameheight, 0, 0, 0, frameheight, target.colourbuffer,
                          target.bitmapinfo, dibrgbcolours);
        XSync(shown.display, False);  // the frame has reached the server
    }
    setbytes(state);
}

}  // namespace

int main(int argc, char** argv) {
    // A connection the server drops then ends in Xlib's report of it and exit
    // status 1, not in a silent SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    const presentwindow shown;
    // Left out rather than skipped with an error: the statistics of Google
    // Benchmark 1.7.1 over repetitions crash when one run was skipped.
    if (shown.display != nullptr)
        benchmark::RegisterBenchmark("BM_present_frame", BM_present_frame, std::cref(shown))
            ->Unit(benchmark::kMillisecond);
    else
        std::fputs("BM_present_frame left out: no X display (run under xvfb-run)\n", stderr);
    ratioreporter reporter("ratios (canvas / libc, below 1 is faster):",
                           {{"BM_fillrect_whole", {"BM_memset_frame"}}, {"BM_scroll_colour", {"BM_memmove_frame"}}});
    return runwithratios(argc, argv, reporter);
}
