// A small bound target for hand-worked cases: colour and depth buffers of
// width x height pixels (16-byte aligned rows when width is a multiple of 4),
// the viewport covering them all.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "rastel/raster/rendertarget.h"

namespace rastertest {

struct smalltarget {
    int32_t width, height;
    uint32_t* colour;
    float* depth;

    smalltarget(int32_t w, int32_t h, uint32_t fill = 0, float depthfill = rastel::emptydepth) : width(w), height(h) {
        size_t bytes = (size_t(w) * h * 4 + 15) / 16 * 16;
        colour = static_cast<uint32_t*>(std::aligned_alloc(16, bytes));
        depth = static_cast<float*>(std::aligned_alloc(16, bytes));
        for (int32_t i = 0; i < w * h; ++i) {
            colour[i] = fill;
            depth[i] = depthfill;
        }
        bind(true, true);
    }
    ~smalltarget() {
        std::free(colour);
        std::free(depth);
    }
    smalltarget(const smalltarget&) = delete;
    smalltarget& operator=(const smalltarget&) = delete;

    void bind(bool withcolour, bool withdepth) {
        rastel::currentcolourbuffer = withcolour ? colour : nullptr;
        rastel::currentdepthbuffer = withdepth ? depth : nullptr;
        rastel::currentstride = width;
        rastel::viewport = {0, 0, width, height, 0.0f, 1.0f};
    }
    uint32_t& at(int x, int y) { return colour[y * width + x]; }
    float& depthat(int x, int y) { return depth[y * width + x]; }
    int countcolour(uint32_t value) const {
        int n = 0;
        for (int32_t i = 0; i < width * height; ++i) n += colour[i] == value;
        return n;
    }
};

// A record of three vertices {x, y, z, z} and one colour for all of them.
inline rastel::trianglerecord flattriangle(float x0, float y0, float x1, float y1, float x2, float y2, float z,
                                           uint32_t colour) {
    rastel::trianglerecord t{};
    const float xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    for (int i = 0; i < 3; ++i) {
        t.vertices[i] = {{xs[i], ys[i], z, z}};
        for (int k = 0; k < 4; ++k) t.colours[i].word[k] = static_cast<uint16_t>(((colour >> (8 * k)) & 0xFF) << 8);
    }
    t.colour = colour;
    return t;
}

}  // namespace rastertest
