// Buffers with guard bands for the rasteriser's tests: one target drawn by
// the code under test and a twin drawn by the scalar reference, bound as the
// process-wide render target, with a viewport inside both and random
// contents everywhere (guard pixels included), compared whole.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "rastel/raster/records.h"
#include "rastel/raster/rendertarget.h"
#include "support/rasterreference.h"

namespace rastertest {

template <class T>
struct alignedbuffer {
    T* data = nullptr;
    size_t count = 0;
    explicit alignedbuffer(size_t n) : count(n) {
        // Whole 16-byte groups, as the span fillers read and write them.
        size_t bytes = (n * sizeof(T) + 15) / 16 * 16;
        data = static_cast<T*>(std::aligned_alloc(16, bytes));
    }
    ~alignedbuffer() { std::free(data); }
    alignedbuffer(const alignedbuffer&) = delete;
    alignedbuffer& operator=(const alignedbuffer&) = delete;
};

// A target of `rows` rows of `stride` pixels whose viewport leaves guard
// columns and rows on every side.
struct twintarget {
    int32_t stride, rows;
    rasterref::target viewport;   // the viewport rectangle (buffers unset)
    alignedbuffer<uint32_t> colour, refcolour;
    alignedbuffer<float> depth, refdepth;
    std::vector<uint32_t> initialcolour;
    std::vector<float> initialdepth;

    twintarget(int32_t stride_, int32_t rows_, int32_t vx, int32_t vy, int32_t vw, int32_t vh, std::mt19937& rng)
        : stride(stride_), rows(rows_), colour(size_t(stride_) * rows_), refcolour(size_t(stride_) * rows_),
          depth(size_t(stride_) * rows_), refdepth(size_t(stride_) * rows_) {
        viewport.vx = vx; viewport.vy = vy; viewport.vw = vw; viewport.vh = vh;
        size_t n = size_t(stride) * rows;
        initialcolour.resize(n);
        initialdepth.resize(n);
        std::uniform_real_distribution<float> depths(0.0f, 1.2f);
        for (size_t i = 0; i < n; ++i) {
            initialcolour[i] = static_cast<uint32_t>(rng());
            // Mostly empty depth, some near values that hide parts.
            initialdepth[i] = (rng() % 4 == 0) ? depths(rng) : rastel::emptydepth;
        }
        reset();
    }

    void reset() {
        size_t n = size_t(stride) * rows;
        std::memcpy(colour.data, initialcolour.data(), n * 4);
        std::memcpy(refcolour.data, initialcolour.data(), n * 4);
        std::memcpy(depth.data, initialdepth.data(), n * 4);
        std::memcpy(refdepth.data, initialdepth.data(), n * 4);
    }

    // Binds the tested buffers (either may be left out) as the current target.
    void bind(bool withcolour, bool withdepth) const {
        rastel::currentcolourbuffer = withcolour ? colour.data : nullptr;
        rastel::currentdepthbuffer = withdepth ? depth.data : nullptr;
        rastel::currentstride = stride;
        rastel::viewport = {viewport.vx, viewport.vy, viewport.vw, viewport.vh, 0.0f, 1.0f};
    }

    rasterref::target reference(bool withcolour, bool withdepth) const {
        rasterref::target t = viewport;
        t.colour = withcolour ? refcolour.data : nullptr;
        t.depth = withdepth ? refdepth.data : nullptr;
        t.stride = stride;
        return t;
    }

    bool insideviewport(size_t i) const {
        int32_t x = static_cast<int32_t>(i % stride), y = static_cast<int32_t>(i / stride);
        return x >= viewport.vx && x < viewport.vx + viewport.vw && y >= viewport.vy && y < viewport.vy + viewport.vh;
    }

    // Every pixel and depth equals the reference's; none outside the
    // viewport changed. Reports the first difference.
    ::testing::AssertionResult matches() const {
        size_t n = size_t(stride) * rows;
        for (size_t i = 0; i < n; ++i) {
            if (!insideviewport(i) && (colour.data[i] != initialcolour[i] ||
                                       std::memcmp(&depth.data[i], &initialdepth[i], 4) != 0))
                return ::testing::AssertionFailure() << "pixel " << i % stride << "," << i / stride
                                                     << " outside the viewport changed";
            if (colour.data[i] != refcolour.data[i])
                return ::testing::AssertionFailure() << "colour at " << i % stride << "," << i / stride << ": "
                                                     << std::hex << colour.data[i] << " expected " << refcolour.data[i];
            if (std::memcmp(&depth.data[i], &refdepth.data[i], 4) != 0)
                return ::testing::AssertionFailure() << "depth at " << i % stride << "," << i / stride << ": "
                                                     << depth.data[i] << " expected " << refdepth.data[i];
        }
        return ::testing::AssertionSuccess();
    }
};

// A 128 x 128 texture in rows of 256 texels, in the left (even slot) or
// right (odd slot) half, with 4 guard rows above and below: every texel
// beside and around it holds `poison`, which no texel has, so a fetch
// outside the texture shows in the pixels. Texels are random, one in eight
// 0 (colour key), some transparent and some with alpha around 128.
struct guardedtexture {
    static constexpr uint32_t poison = 0xDEADBEEFu;
    std::vector<uint32_t> block;
    const uint32_t* texels;
    guardedtexture(std::mt19937& rng, bool oddslot) : block((128 + 8) * 256, poison) {
        texels = block.data() + 4 * 256 + (oddslot ? 128 : 0);
        for (int v = 0; v < 128; ++v)
            for (int u = 0; u < 128; ++u) {
                uint32_t value = static_cast<uint32_t>(rng());
                int pick = rng() % 8;
                if (pick == 0) value = 0;                            // colour key
                else if (pick == 1) value &= 0x00FFFFFFu;           // transparent
                else if (pick == 2) value = (value & 0x00FFFFFFu) | (128u + rng() % 4) << 24;   // around the cut
                block[(4 + v) * 256 + (oddslot ? 128 : 0) + u] = value;
            }
    }
};

inline rastel::trianglerecord torecord(const rasterref::triangle& t) {
    rastel::trianglerecord r;
    std::memset(&r, 0, sizeof r);
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 4; ++k) {
            r.vertices[i].lane[k] = t.v[i][k];
            r.colours[i].word[k] = t.colour[i][k];
        }
        r.texcoords[i] = {{t.tex[i][0], t.tex[i][1], t.tex[i][0], t.tex[i][1]}};
        r.blendfactors.lane[i] = t.blendfactor[i];
    }
    for (int k = 0; k < 4; ++k) r.blendcolour.lane[k] = t.blendcolour[k];
    r.colour = t.flat;
    r.constalpha = t.constalpha;
    r.texels = t.texels;
    r.texels2 = t.texels2;
    r.texels3 = t.texels3;
    r.shadowmap = t.shadowmap;
    r.shadowmapping = {{t.shadowshift, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        r.mapscales[i] = {{t.scale[i][0], t.scale[i][1], t.scale[i][0], t.scale[i][1]}};
        r.mapoffsets[i] = {{t.offset[i][0], t.offset[i][1], t.offset[i][0], t.offset[i][1]}};
    }
    return r;
}

// Random triangles around a viewport: mostly ordinary ones reaching a little
// past each edge, some small, some degenerate (shared points, equal rows).
struct trianglemaker {
    std::mt19937& rng;
    const rasterref::target& vp;

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    rasterref::triangle make() {
        rasterref::triangle t{};
        float margin = 12.0f;
        float x0 = vp.vx - margin, x1 = float(vp.vx + vp.vw) + margin;
        float y0 = vp.vy - margin, y1 = float(vp.vy + vp.vh) + margin;
        int shape = rng() % 10;
        float cx = uniform(x0, x1), cy = uniform(y0, y1);
        float reach = shape < 3 ? 4.0f : 40.0f;
        for (int i = 0; i < 3; ++i) {
            t.v[i][0] = shape < 6 ? uniform(x0, x1) : cx + uniform(-reach, reach);
            t.v[i][1] = shape < 6 ? uniform(y0, y1) : cy + uniform(-reach, reach);
            float z = uniform(0.05f, 1.0f);
            t.v[i][2] = z;
            t.v[i][3] = z;
            for (int k = 0; k < 4; ++k) t.colour[i][k] = static_cast<uint16_t>(rng());
            t.tex[i][0] = uniform(-200.0f, 300.0f);
            t.tex[i][1] = uniform(-200.0f, 300.0f);
            t.blendfactor[i] = uniform(0.0f, 1.0f);
        }
        if (shape == 9) {   // degenerate: a shared point, or one row
            if (rng() % 2) { t.v[2][0] = t.v[0][0]; t.v[2][1] = t.v[0][1]; }
            else { t.v[1][1] = t.v[0][1]; t.v[2][1] = t.v[0][1] + uniform(0.0f, 0.9f); }
        }
        if (shape == 8) t.v[1][1] = t.v[0][1];   // flat top or bottom
        for (int k = 0; k < 4; ++k) t.blendcolour[k] = float(rng() % 256) * 256.0f;
        t.flat = static_cast<uint32_t>(rng());
        t.constalpha = static_cast<uint32_t>(rng() % 257) * 0x00010001u;
        return t;
    }
};

// A random fog, set as the rasteriser's and returned for the reference.
inline rasterref::fog randomfog(std::mt19937& rng) {
    rasterref::fog f;
    f.start = std::uniform_real_distribution<float>(0.0f, 0.9f)(rng);
    f.scale = 1.0f / (1.0f - f.start);
    for (int c = 0; c < 4; ++c) f.colour[c] = float(rng() % 256) * 256.0f;
    rastel::fogstart = f.start;
    rastel::fogscale = f.scale;
    rastel::fogcolourvector = rastel::float4(f.colour[0], f.colour[1], f.colour[2], f.colour[3]);
    return f;
}

// One round of a family test: a random target whose strides give rows every
// alignment modulo 16, its buffers bound, a random fog, and the reference and
// the triangle maker over the target.
struct familyround {
    twintarget target;
    rasterref::fog fog;
    rasterref::rasteriser reference;
    trianglemaker maker;

    familyround(std::mt19937& rng, bool withcolour, bool withdepth)
        : target(randomtarget(rng)), fog(randomfog(rng)),
          reference(target.reference(withcolour, withdepth), fog), maker{rng, target.viewport} {
        target.bind(withcolour, withdepth);
    }

private:
    static twintarget randomtarget(std::mt19937& rng) {
        int32_t stride = 40 + static_cast<int32_t>(rng() % 29);
        int32_t vx = 1 + rng() % 7, vy = 1 + rng() % 5;
        int32_t vw = stride - vx - 1 - static_cast<int32_t>(rng() % 6), vh = 30 + rng() % 12;
        return twintarget(stride, vy + vh + 3, vx, vy, vw, vh, rng);
    }
};

}  // namespace rastertest
