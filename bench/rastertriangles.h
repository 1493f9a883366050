// Random triangle lists of a given pixel area inside a 1024 x 768 target,
// and that target bound as the renderer's current one, shared by the
// rasteriser's benchmarks.
#pragma once
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "rastel/raster/rendertarget.h"

namespace rasterbench {

constexpr int targetwidth = 1024, targetheight = 768;

// Colour and depth buffers of the target, current for the 3D path while the
// object lives; colour starts black, depth empty.
struct benchtarget {
    uint32_t* colour;
    float* depth;
    benchtarget() {
        colour = static_cast<uint32_t*>(std::aligned_alloc(64, targetwidth * targetheight * 4));
        depth = static_cast<float*>(std::aligned_alloc(64, targetwidth * targetheight * 4));
        std::memset(colour, 0, targetwidth * targetheight * 4);
        cleardepth();
        rastel::currentcolourbuffer = colour;
        rastel::currentdepthbuffer = depth;
        rastel::currentstride = targetwidth;
        rastel::viewport = {0, 0, targetwidth, targetheight, 0.0f, 1.0f};
    }
    ~benchtarget() {
        std::free(colour);
        std::free(depth);
    }
    benchtarget(const benchtarget&) = delete;
    benchtarget& operator=(const benchtarget&) = delete;
    void cleardepth() {
        const __m128 empty = _mm_set1_ps(rastel::emptydepth);
        for (int i = 0; i < targetwidth * targetheight; i += 4) _mm_store_ps(depth + i, empty);
    }
};

struct screentriangle {
    float x[3], y[3], z;
    uint32_t colour[3];
    float u[3], v[3];
};

// Triangles of about `area` pixels: three random points around a centre,
// scaled to the area, at random positions fully inside the target.
inline std::vector<screentriangle> maketriangles(double area, int count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<screentriangle> list;
    while (static_cast<int>(list.size()) < count) {
        screentriangle t;
        float px[3], py[3];
        for (int i = 0; i < 3; ++i) {
            float angle = unit(rng) * 6.2831853f + float(i) * 2.0943951f;
            px[i] = std::cos(angle) * (0.6f + 0.4f * unit(rng));
            py[i] = std::sin(angle) * (0.6f + 0.4f * unit(rng));
        }
        double a = 0.5 * std::fabs((px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]));
        if (a < 0.3) continue;
        float scale = static_cast<float>(std::sqrt(area / a));
        float cx = 8 + scale + unit(rng) * (targetwidth - 16 - 2 * scale);
        float cy = 8 + scale + unit(rng) * (targetheight - 16 - 2 * scale);
        for (int i = 0; i < 3; ++i) {
            t.x[i] = cx + px[i] * scale;
            t.y[i] = cy + py[i] * scale;
            t.colour[i] = static_cast<uint32_t>(rng()) | 0xFF000000u;
            t.u[i] = unit(rng) * 256.0f;
            t.v[i] = unit(rng) * 256.0f;
        }
        t.z = 0.1f + 0.8f * unit(rng);
        list.push_back(t);
    }
    return list;
}

}  // namespace rasterbench
