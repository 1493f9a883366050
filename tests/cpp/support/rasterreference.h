// A slow, scalar triangle rasteriser written from the rasteriser's rules,
// pixel by pixel, for comparison with the SIMD setups and span fillers. It
// uses the same reciprocal estimate (rcpss) and the same SSE conversions, so
// the results must agree exactly on any processor.
//
// Setup: vertices ordered by y (later record vertex first among equals),
// rows truncated toward zero, edge step = (end - start) x rcp(max(rows,
// 1e-6)), rows clipped to the viewport (64-bit row arithmetic), sides chosen
// by the x steps, one side restarted at the middle vertex for the lower half.
// Span: ends rounded to nearest, right end exclusive, columns clipped to the
// viewport, lanes of aligned 16-byte groups; depth and u/z, v/z advance by
// 4 x step per group (float), colours by 4 x step per group (16-bit wrap).
//
// Ground triangles (shade::ground) add the weights of three textures
// (vertex i has its own texture's full weight, interpolated in screen space
// like the colours but kept as floats along the edges and as 16-bit words
// along a row), per-texture scale and offset, and the tile's shadow map read
// at the unscaled coordinate.
#pragma once
#include <xmmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rasterref {

struct target {
    uint32_t* colour = nullptr;
    float* depth = nullptr;
    int64_t stride = 0;
    int32_t vx = 0, vy = 0, vw = 0, vh = 0;   // viewport
};

struct fog {
    float start = 1.0f, scale = 0.0f;
    float colour[4] = {0, 0, 0, 0};           // B, G, R, A bytes x 256
};

enum class depthuse { write, test, none };
enum class shade { depthonly, gouraud, flat, nothing, textured, ground };
// Ground mappings, in the order of rastel::mapping.
enum class groundmap { single, triple, singlescaled, triplescaled };
enum class kind { opaque, colourkey, texelalpha, constalpha, colourkeyconstalpha };

struct mode {
    shade what = shade::gouraud;
    depthuse depth = depthuse::write;
    bool fog = false, heightblend = false;
    bool constalpha = false;          // untextured blend
    kind texel = kind::opaque;        // textured
    bool wrap = true;
    bool secondary = false;           // textured: fog or height blend present
    groundmap map = groundmap::single;  // ground (constalpha: translucent)
    bool shadow = false;              // ground: the tile has a shadow map
};

struct triangle {
    float v[3][4];                    // x, y, z, w
    uint16_t colour[3][4];            // 8.8 B, G, R, A
    float tex[3][2];                  // u, v
    float blendfactor[3];
    float blendcolour[4];
    uint32_t flat = 0;
    uint32_t constalpha = 0;          // a x 0x00010001
    const uint32_t* texels = nullptr;
    const uint32_t* texels2 = nullptr;
    const uint32_t* texels3 = nullptr;
    const uint8_t* shadowmap = nullptr;   // rows 256 bytes apart
    uint32_t shadowshift = 0;
    float scale[3][2] = {}, offset[3][2] = {};   // per texture, (u, v)
};

inline float rcp(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }
inline int32_t roundi(float x) { return _mm_cvtss_si32(_mm_set_ss(x)); }
inline int32_t trunci(float x) { return _mm_cvttss_si32(_mm_set_ss(x)); }
inline float maxf(float a, float b) { return a > b ? a : b; }   // maxss: NaN gives b
inline float minf(float a, float b) { return a < b ? a : b; }   // minss: NaN gives b

// Truncate, then limit to 0..65535 by the 32768 bias and a signed saturation.
inline uint16_t toword(float x) {
    int32_t biased = static_cast<int32_t>(static_cast<uint32_t>(trunci(x)) - 0x8000u);
    int32_t saturated = std::clamp(biased, -32768, 32767);
    return static_cast<uint16_t>(saturated + 0x8000);
}
inline int16_t tostep(float x) { return static_cast<int16_t>(std::clamp(trunci(x), -32768, 32767)); }
inline uint16_t addw(uint16_t a, int64_t b) { return static_cast<uint16_t>(a + static_cast<uint16_t>(b)); }

struct span {
    int64_t row = 0, rows = 0;
    float edges[4], edgesstep[4];         // x l, z l, x r, z r
    uint16_t colours[2][4];
    int16_t coloursstep[2][4];
    uint16_t secondary[2][4];
    int16_t secondarystep[2][4];
    float tex[2][2], texstep[2][2];        // u/z, v/z per side
    float weights[2][2] = {}, weightsstep[2][2] = {};   // w0, w1 per side
};

// The texture weights of vertex i: its own texture at 65535.
inline constexpr float vertexweights[3][2] = {{65535.0f, 0.0f}, {0.0f, 65535.0f}, {0.0f, 0.0f}};

class rasteriser {
public:
    rasteriser(const target& t, const fog& f) : tg(t), fg(f) {}

    void draw(const triangle& tri, const mode& m) {
        md = m;
        tr = tri;
        prepare();
        setup();
    }

    // The span walk alone: draws s.rows rows of one half and advances s.
    void fillspan(const triangle& tri, const mode& m, span& s) {
        md = m;
        tr = tri;
        fill(s);
    }

private:
    target tg;
    fog fg;
    mode md;
    triangle tr;
    // Per vertex: start words and float values of the colour sets, pair
    // values of the texture quotients.
    uint16_t mword[3][4], sword[3][4];
    float mval[3][4], sval[3][4];
    float q[3][2];

    float fogfactor(int i) const {
        float f = (tr.v[i][2] - fg.start) * fg.scale;
        return minf(maxf(f, 0.0f), 1.0f);
    }

    void prepare() {
        for (int i = 0; i < 3; ++i) {
            for (int c = 0; c < 4; ++c) {
                float col = static_cast<float>(tr.colour[i][c]);
                float m = col, s = 0.0f;
                bool plain = !md.fog && !md.heightblend;
                if (md.what == shade::textured || md.what == shade::ground) {
                    float f = md.fog ? fogfactor(i) : 0.0f, e = tr.blendfactor[i];
                    if (md.fog && md.heightblend) {
                        m = (1.0f - f) * ((1.0f - e) * col);
                        s = f * fg.colour[c] + (1.0f - f) * (e * tr.blendcolour[c]);
                    } else if (md.fog) {
                        m = (1.0f - f) * col;
                        s = f * fg.colour[c];
                    } else if (md.heightblend) {
                        m = (1.0f - e) * col;
                        s = e * tr.blendcolour[c];
                    }
                } else if (!plain) {
                    float f = md.fog ? fogfactor(i) : 0.0f, e = tr.blendfactor[i];
                    if (md.fog && md.heightblend)
                        m = (f * fg.colour[c] + (1.0f - f) * (e * tr.blendcolour[c])) + (1.0f - f) * ((1.0f - e) * col);
                    else if (md.fog)
                        m = f * fg.colour[c] + (1.0f - f) * col;
                    else
                        m = e * tr.blendcolour[c] + (1.0f - e) * col;
                }
                mval[i][c] = m;
                sval[i][c] = s;
                mword[i][c] = plain ? tr.colour[i][c] : toword(m);
                sword[i][c] = toword(s);
            }
            float qz = rcp(tr.v[i][2]);
            // singlescaled without shadow map folds the scale into the vertex.
            bool fold = md.what == shade::ground && md.map == groundmap::singlescaled && !md.shadow;
            for (int k = 0; k < 2; ++k) q[i][k] = (fold ? tr.tex[i][k] * tr.scale[0][k] : tr.tex[i][k]) * qz;
        }
    }

    void setup() {
        float y0 = tr.v[0][1], y1 = tr.v[1][1], y2 = tr.v[2][1];
        int t, mi, b;
        if (y1 > y0) {
            if (y2 > y1) { t = 0; mi = 1; b = 2; } else if (y2 > y0) { t = 0; mi = 2; b = 1; } else { t = 2; mi = 0; b = 1; }
        } else {
            if (y2 > y0) { t = 1; mi = 0; b = 2; } else if (y2 > y1) { t = 1; mi = 2; b = 0; } else { t = 2; mi = 1; b = 0; }
        }
        int64_t rt = trunci(tr.v[t][1]), rm = trunci(tr.v[mi][1]), rb = trunci(tr.v[b][1]);
        float rlong = rcp(maxf(static_cast<float>(rb - rt), 1e-6f));
        float rupper = rcp(maxf(static_cast<float>(rm - rt), 1e-6f));
        float rlower = rcp(maxf(static_cast<float>(rb - rm), 1e-6f));

        // Steps of every field along the three edges: [0] long, [1] upper, [2] lower.
        const int from[3] = {t, t, mi}, to[3] = {b, mi, b};
        const float recip[3] = {rlong, rupper, rlower};
        float xz[3][2];
        int16_t cstep[3][4], sstep[3][4];
        float qstep[3][2], wstep[3][2];
        for (int e = 0; e < 3; ++e) {
            xz[e][0] = (tr.v[to[e]][0] - tr.v[from[e]][0]) * recip[e];
            xz[e][1] = (tr.v[to[e]][2] - tr.v[from[e]][2]) * recip[e];
            for (int c = 0; c < 4; ++c) {
                cstep[e][c] = tostep((mval[to[e]][c] - mval[from[e]][c]) * recip[e]);
                sstep[e][c] = tostep((sval[to[e]][c] - sval[from[e]][c]) * recip[e]);
            }
            for (int k = 0; k < 2; ++k) {
                qstep[e][k] = (q[to[e]][k] - q[from[e]][k]) * recip[e];
                wstep[e][k] = (vertexweights[to[e]][k] - vertexweights[from[e]][k]) * recip[e];
            }
        }

        const int64_t vtop = tg.vy, vend = static_cast<int64_t>(tg.vy) + tg.vh;
        int64_t row = rt, skip = 0;
        if (rt < vtop) { skip = vtop - rt; row = vtop; }
        int64_t upperrows = std::min(rm, vend) - row;
        bool longleft = xz[1][0] > xz[0][0];
        int sideedge[2] = {longleft ? 0 : 1, longleft ? 1 : 0};
        span s;
        s.row = row;
        float fskip = static_cast<float>(skip);
        for (int side = 0; side < 2; ++side) start(s, side, sideedge[side], t, skip, fskip, xz, cstep, sstep, qstep, wstep);

        int64_t lowerrows;
        if (upperrows > 0) {
            s.rows = upperrows;
            fill(s);
            row = s.row;
            skip = 0;
            lowerrows = rb - rm;
        } else {
            skip = -upperrows;
            lowerrows = upperrows + (rb - rm);
        }
        lowerrows = std::min(vend - row, lowerrows);
        if (lowerrows <= 0) return;
        bool restartright = xz[0][0] > xz[2][0];
        start(s, restartright ? 1 : 0, 2, mi, skip, static_cast<float>(skip), xz, cstep, sstep, qstep, wstep);
        s.rows = lowerrows;
        fill(s);
    }

    // One side of every field starts at vertex v along edge e, `skip` rows on.
    void start(span& s, int side, int e, int v, int64_t skip, float fskip, const float (*xz)[2],
               const int16_t (*cstep)[4], const int16_t (*sstep)[4], const float (*qstep)[2],
               const float (*wstep)[2]) {
        s.edgesstep[2 * side] = xz[e][0];
        s.edgesstep[2 * side + 1] = xz[e][1];
        s.edges[2 * side] = tr.v[v][0] + fskip * xz[e][0];
        s.edges[2 * side + 1] = tr.v[v][2] + fskip * xz[e][1];
        for (int c = 0; c < 4; ++c) {
            s.coloursstep[side][c] = cstep[e][c];
            s.colours[side][c] = addw(mword[v][c], skip * cstep[e][c]);
            s.secondarystep[side][c] = sstep[e][c];
            s.secondary[side][c] = addw(sword[v][c], skip * sstep[e][c]);
        }
        for (int k = 0; k < 2; ++k) {
            s.texstep[side][k] = qstep[e][k];
            s.tex[side][k] = q[v][k] + fskip * qstep[e][k];
            s.weightsstep[side][k] = wstep[e][k];
            s.weights[side][k] = vertexweights[v][k] + fskip * wstep[e][k];
        }
    }

    void fill(span& s) {
        for (int64_t n = 0; n < s.rows; ++n) {
            row(s);
            s.row += 1;
            for (int k = 0; k < 4; ++k) s.edges[k] += s.edgesstep[k];
            for (int side = 0; side < 2; ++side) {
                for (int c = 0; c < 4; ++c) {
                    s.colours[side][c] = addw(s.colours[side][c], s.coloursstep[side][c]);
                    s.secondary[side][c] = addw(s.secondary[side][c], s.secondarystep[side][c]);
                }
                for (int k = 0; k < 2; ++k) {
                    s.tex[side][k] += s.texstep[side][k];
                    if (md.what == shade::ground) s.weights[side][k] += s.weightsstep[side][k];
                }
            }
        }
    }

    // A lane's interpolants along the row: value of lane i in the first group
    // is (first - j d) + i d, then + 4 d per group.
    struct lanefloat {
        float lanes[4], step4;
        lanefloat(float first, float d, int j) {
            float base = j != 0 ? first - static_cast<float>(j) * d : first;
            for (int i = 0; i < 4; ++i) lanes[i] = base + static_cast<float>(i) * d;
            step4 = 4.0f * d;
        }
        void next() { for (float& l : lanes) l += step4; }
    };
    struct laneword {
        uint16_t lanes[4][4];
        int16_t step[4];
        laneword(const uint16_t* left, const uint16_t* right, float rw, float cut, int j)
            : laneword(floats(left), floats(right), rw, cut, j) {}
        struct four { float v[4]; };
        static four floats(const uint16_t* w) { return {{float(w[0]), float(w[1]), float(w[2]), float(w[3])}}; }
        laneword(four left, four right, float rw, float cut, int j) {
            for (int c = 0; c < 4; ++c) {
                float l = left.v[c], r = right.v[c];
                float diff = (r - l) * rw;
                uint16_t first = toword(l + cut * diff);
                step[c] = tostep(diff);
                uint16_t base = static_cast<uint16_t>(first - static_cast<uint16_t>(j * step[c]));
                for (int i = 0; i < 4; ++i) lanes[i][c] = static_cast<uint16_t>(base + static_cast<uint16_t>(i * step[c]));
            }
        }
        void next() {
            for (auto& lane : lanes)
                for (int c = 0; c < 4; ++c) lane[c] = static_cast<uint16_t>(lane[c] + static_cast<uint16_t>(4 * step[c]));
        }
    };

    void row(const span& s) {
        int32_t xs = roundi(s.edges[0]), xe = roundi(s.edges[2]);
        int32_t w = static_cast<int32_t>(static_cast<uint32_t>(xe) - static_cast<uint32_t>(xs));
        float rw = rcp(static_cast<float>(w));
        int64_t end = std::min<int64_t>(xe, static_cast<int64_t>(tg.vx) + tg.vw), first = xs;
        float cut = 0.0f;
        if (first < tg.vx) {
            cut = static_cast<float>(tg.vx) - static_cast<float>(xs);
            first = tg.vx;
        }
        int64_t count = end - first;
        if (count <= 0 || md.what == shade::nothing) return;

        uint32_t* crow = tg.colour != nullptr ? tg.colour + s.row * tg.stride : nullptr;
        float* drow = tg.depth != nullptr ? tg.depth + s.row * tg.stride : nullptr;
        // The lane of the first pixel in its 16-byte group: from the colour
        // buffer, or the depth buffer when only depth is drawn.
        uintptr_t address = md.what == shade::depthonly ? reinterpret_cast<uintptr_t>(drow + first)
                                                        : reinterpret_cast<uintptr_t>(crow + first);
        int j = static_cast<int>((address & 15) / 4);

        float dz = (s.edges[3] - s.edges[1]) * rw;
        float z0 = s.edges[1] + cut * dz;
        lanefloat z(z0, dz, j);
        laneword colour(s.colours[0], s.colours[1], rw, cut, j);
        laneword secondary(s.secondary[0], s.secondary[1], rw, cut, j);
        float du = (s.tex[1][0] - s.tex[0][0]) * rw, dv = (s.tex[1][1] - s.tex[0][1]) * rw;
        lanefloat u(s.tex[0][0] + cut * du, du, j), v(s.tex[0][1] + cut * dv, dv, j);
        // The weights as words {w0, w1, w0, w1}.
        laneword weights({{s.weights[0][0], s.weights[0][1], s.weights[0][0], s.weights[0][1]}},
                         {{s.weights[1][0], s.weights[1][1], s.weights[1][0], s.weights[1][1]}}, rw, cut, j);

        int lane = j;
        for (int64_t x = first; x < first + count; ++x) {
            uint32_t* cp = crow != nullptr ? crow + x : nullptr;
            float* dp = drow != nullptr ? drow + x : nullptr;
            if (md.what == shade::ground)
                groundpixel(cp, dp, z.lanes[lane], colour.lanes[lane], secondary.lanes[lane], u.lanes[lane],
                            v.lanes[lane], weights.lanes[lane]);
            else
                pixel(cp, dp, z.lanes[lane], colour.lanes[lane], secondary.lanes[lane], u.lanes[lane], v.lanes[lane]);
            if (++lane == 4) {
                lane = 0;
                z.next(); colour.next(); secondary.next(); u.next(); v.next(); weights.next();
            }
        }
    }

    uint32_t texel(float zl, float uz, float vz) const {
        float pu = zl * uz, pv = zl * vz;
        int32_t iu, iv;
        if (md.wrap) {
            iu = trunci(pu) & 127;
            iv = trunci(pv) & 127;
        } else {
            iu = trunci(minf(maxf(pu, 0.0f), 127.0f));
            iv = trunci(minf(maxf(pv, 0.0f), 127.0f));
        }
        return tr.texels[iv * 256 + iu];
    }

    static uint32_t byte(uint32_t pixel, int c) { return (pixel >> (8 * c)) & 0xFF; }

    // The ground's pixel rule, channel by channel, for the pixel whose
    // interpolated (u/z, v/z) is (uz, vz) at depth zl.
    void groundpixel(uint32_t* cp, float* dp, float zl, const uint16_t* c, const uint16_t* sec, float uz, float vz,
                     const uint16_t* w) {
        if (!(zl <= *dp)) return;
        const float mu = uz * zl, mv = vz * zl;   // the unscaled coordinate
        const bool three = md.map == groundmap::triple || md.map == groundmap::triplescaled;
        const uint32_t* texels[3] = {tr.texels, tr.texels2, tr.texels3};
        uint32_t raw[3] = {0, 0, 0};
        for (int i = 0; i < (three ? 3 : 1); ++i) {
            float su = mu, sv = mv;
            if (md.map == groundmap::triplescaled || (md.map == groundmap::singlescaled && md.shadow)) {
                su = mu * tr.scale[i][0] + tr.offset[i][0];
                sv = mv * tr.scale[i][1] + tr.offset[i][1];
            } else if (md.map == groundmap::singlescaled) {
                su = mu + tr.offset[i][0];
                sv = mv + tr.offset[i][1];
            }
            raw[i] = texels[i][(trunci(sv) & 127) * 256 + (trunci(su) & 127)];
        }
        uint32_t s = 0;
        if (md.shadow) {
            // The truncated coordinate limited to 0..127, then shifted.
            auto index = [&](float m) {
                int32_t i = std::clamp(trunci(m), 0, 127);
                return tr.shadowshift < 32 ? static_cast<uint32_t>(i) >> tr.shadowshift : 0u;
            };
            s = tr.shadowmap[index(mv) * 256 + index(mu)];
        }
        const uint32_t w0 = w[0], w1 = w[1], w2 = (0xFFFFu - w0 - w1) & 0xFFFFu;
        const uint32_t a = tr.constalpha & 0xFFFF;
        uint32_t out = 0;
        for (int k = 0; k < 4; ++k) {
            uint32_t shade = md.shadow ? (c[k] * s) / 256 : c[k];
            uint32_t t = three ? (byte(raw[0], k) * w0) / 65536 + (byte(raw[1], k) * w1) / 65536 +
                                     (byte(raw[2], k) * w2) / 65536
                               : byte(raw[0], k);
            uint32_t p = (t * shade) / 65536;
            if (md.secondary) p = std::min<uint32_t>(65535, p + sec[k] / 256);
            if (md.constalpha) p = (p * a) / 256 + (byte(*cp, k) * (256 - a)) / 256;
            out |= std::min<uint32_t>(p, 255) << (8 * k);
        }
        *cp = out;
        if (!(md.map == groundmap::single && md.constalpha)) *dp = zl;
    }

    void pixel(uint32_t* cp, float* dp, float zl, const uint16_t* c, const uint16_t* sec, float uz, float vz) {
        if (md.depth != depthuse::none && !(zl <= *dp)) return;
        uint32_t out = 0;
        switch (md.what) {
            case shade::depthonly: break;
            case shade::flat: out = tr.flat; break;
            case shade::gouraud:
                for (int k = 0; k < 4; ++k) {
                    uint32_t value = c[k] >> 8;
                    if (md.constalpha) {
                        uint32_t a = tr.constalpha & 0xFFFF;
                        uint32_t sv = (c[k] * a) >> 16;
                        uint32_t tv = ((byte(*cp, k) << 8) * ((256 - a) & 0xFFFF)) >> 16;
                        value = std::min<uint32_t>(255, (sv + tv) & 0xFFFF);
                    }
                    out |= value << (8 * k);
                }
                break;
            case shade::textured: {
                uint32_t raw = texel(zl, uz, vz);
                uint32_t p[4];
                for (int k = 0; k < 4; ++k) {
                    p[k] = (byte(raw, k) * c[k]) >> 16;
                    if (md.secondary) p[k] = std::min<uint32_t>(65535, p[k] + (sec[k] >> 8));
                }
                uint32_t a = tr.constalpha & 0xFFFF;
                switch (md.texel) {
                    case kind::colourkey:
                        if (raw == 0) return;
                        [[fallthrough]];
                    case kind::opaque:
                        for (int k = 0; k < 4; ++k) out |= std::min<uint32_t>(255, p[k]) << (8 * k);
                        break;
                    case kind::texelalpha: {
                        uint32_t al = p[3];
                        if (al <= 128) return;
                        for (int k = 0; k < 4; ++k) {
                            uint32_t sum = ((p[k] * al) & 0xFFFF) + ((byte(*cp, k) * ((256 - al) & 0xFFFF)) & 0xFFFF);
                            out |= std::min<uint32_t>(255, (sum & 0xFFFF) >> 8) << (8 * k);
                        }
                        break;
                    }
                    case kind::colourkeyconstalpha:
                        if (raw == 0) return;
                        [[fallthrough]];
                    case kind::constalpha:
                        for (int k = 0; k < 4; ++k) {
                            uint32_t t1 = (p[k] * ((a << 8) & 0xFFFF)) >> 16;
                            uint32_t t2 = ((byte(*cp, k) << 8) * ((256 - a) & 0xFFFF)) >> 16;
                            out |= std::min<uint32_t>(255, t1 + t2) << (8 * k);
                        }
                        break;
                }
                break;
            }
            case shade::nothing:
            case shade::ground: return;   // groundpixel
        }
        if (md.what != shade::depthonly) *cp = out;
        if (md.depth == depthuse::write) *dp = zl;
    }
};

}  // namespace rasterref
