// End to end: a 2 x 2 ground of 128-unit tiles holding every kind, with a
// shadow map, point lights, light classes, fog and height blend, seen at
// about 45 degrees and drawn into guarded twin targets: once by the tile
// draw, once by a scalar tile draw written here from the rules of the tile
// draw and the tile triangles, which hands its triangles to the scalar
// rasteriser. Colour and depth must agree exactly.
#include <array>
#include <cmath>
#include <random>

#include "rastel/canvas/shadow.h"
#include "rastel/canvas/texturecache/texturecache.h"
#include "rastel/ground/groundshadow.h"
#include "support/rasterreference.h"
#include "tests/cpp/raster/rasterfixture.h"
#include "tilespy.h"

using namespace rastel;
using groundtest::tiledata;

namespace {

// Textures 30 to 35 are loaded by the test, and 35 is the one loaded with type 8. Id 99 is never
// loaded; it is written into one texture id of tile (1, 0).
constexpr int16_t firsttexture = 30, translucenttexture = 35, missingtexture = 99;

// What the scene exercised, counted by the reference.
struct coverage {
    // kinds[] is indexed by tile kind 0 to 4 and counts only triangles drawn in colour. The test's
    // last checks require every counter here to end above zero over all three rounds.
    int kinds[5] = {}, fallback = 0, translucent = 0, shadowed = 0, fogged = 0, unfogged = 0, lit = 0, rejected = 0,
        displaced = 0, depthonly = 0;
};

// The tile draw written the slow way.
class referencetiles {
public:
    // Holds references only, so the rasteriser, context, ground and coverage must outlive the
    // object.
    referencetiles(rasterref::rasteriser& raster, const rendercontext& c, ground& g, coverage& seen)
        : raster(raster), c(c), g(g), seen(seen) {}

    // Triangles are stored grouped by kind in order 0 to 4, with kindcounts giving each group's
    // size. ids advances by the texture ids a kind uses (3, 3, 1, 1, 0) and scales by its texture
    // scales (3, 0, 1, 0, 0). For example, kindcounts {2, 1, …} leaves ids = 6 and scales = 6
    // before the kind-1 triangle, which reads ids 6 to 8. Rejected triangles still advance both.
    void draw(complexground& tile, int32_t x, int32_t z, bool colour) {
        // Must run first, because triangle() reads screen[] by vertex index.
        project(tile);
        int t = 0, ids = 0, scales = 0;
        for (int kind = 0; kind <= 4; ++kind)
            for (int i = 0; i < tile.kindcounts[kind]; ++i, ++t) {
                triangle(tile, x, z, kind, t, ids, scales, colour);
                ids += kind <= 1 ? 3 : kind <= 3 ? 1 : 0;
                scales += kind == 0 ? 3 : kind == 2 ? 1 : 0;
            }
    }

private:
    // Each vertex to the screen: view depth, displacement, clip point,
    // division, the sign of clip z, the viewport.
    void project(const complexground& tile) {
        // Row-vector convention: a point is x·row0 + y·row1 + z·row2 + row3, so the translation
        // sits in elements 12 to 14.
        const float* V = c.viewmatrix;
        const float* P = c.viewprojection;
        const float4* p = tile.vertices.as<float4>();
        // Blend offsets are read only when height blend is on; otherwise y is used as stored.
        const uint16_t* blends = c.heightblendenabled ? tile.blendoffsets.as<uint16_t>() : nullptr;
        // One float4 per 16-byte vertex; screen is rebuilt from zero on every draw.
        screen.assign(tile.vertices.count<16>(), {});
        for (size_t i = 0; i < screen.size(); ++i) {
            const float x = p[i].x, z = p[i].z;
            float y = p[i].y;
            if (blends != nullptr) {
                // View-space depth: the third coordinate of the view transform, along the forward
                // axis.
                const float d = x * V[2] + y * V[6] + z * V[10] + V[14];
                // t is 0 up to depth fardistance − 2048 and ramps upward from there, clamped to
                // [0, 1].
                float t = (d - (fardistance - 2048.0f)) * 0.0009541985f;
                if (t > 1.0f) t = 1.0f;
                else if (t < 0.0f) t = 0.0f;
                // Algebraically y + (10 − blend)·t. The grouping fixes the float rounding, and
                // regrouping can change the last bit and break exact agreement. For example, y =
                // 5, blend = 100, t = 0.5: (5 − 100 + 10) − 5 = −90, halved to −45, giving −40.
                const float moved = y + (((y - float(blends[i])) + 10.0f) - y) * t;
                if (moved != y) ++seen.displaced;
                y = moved;
            }
            float clip[4], q[4];
            for (int l = 0; l < 4; ++l) clip[l] = x * P[l] + y * P[4 + l] + z * P[8 + l] + P[12 + l];
            for (int l = 0; l < 4; ++l) q[l] = clip[l] / clip[3];
            // When clip z is negative, depth stays negative even if w was negative too and the
            // division flipped its sign.
            if (std::signbit(clip[2])) q[2] = -std::fabs(q[2]);
            for (int l = 0; l < 3; ++l) screen[i][l] = q[l] * viewportscale[l] + viewportoffset[l];
            // Lane 3 repeats the depth; survives() saturates it separately as the fourth word.
            screen[i][3] = screen[i][2];
        }
    }

    // Corners as saturated 16-bit words against the first four of the cull
    // box, then the winding.
    bool survives(const float* a, const float* b, const float* d) const {
        // Screen x and y are truncated as they are, while both depth lanes are scaled by 32767,
        // and every lane is saturated to 16 bits. A triangle is rejected if all three corners lie
        // beyond the cull box in x, y or depth, if all are negative in any lane, or if any
        // corner's lane 3 is not above the box's fourth word. Otherwise the winding decides: a =
        // (0, 0), b = (10, 0), d = (0, 10) gives −100 > 0, which is false, so it is rejected.
        const float* v[3] = {a, b, d};
        int32_t w[3][4];
        for (int k = 0; k < 3; ++k) {
            const float lanes[4] = {v[k][0], v[k][1], v[k][2] * 32767.0f, v[k][3] * 32767.0f};
            for (int l = 0; l < 4; ++l) w[k][l] = std::clamp(rasterref::trunci(lanes[l]), -32768, 32767);
        }
        for (int l = 0; l < 3; ++l)
            if (w[0][l] > cullbox.word[l] && w[1][l] > cullbox.word[l] && w[2][l] > cullbox.word[l]) return false;
        for (int l = 0; l < 4; ++l)
            if (w[0][l] < 0 && w[1][l] < 0 && w[2][l] < 0) return false;
        for (int k = 0; k < 3; ++k)
            if (!(w[k][3] > cullbox.word[3])) return false;
        return (a[0] - b[0]) * (d[1] - b[1]) > (a[1] - b[1]) * (d[0] - b[0]);
    }

    // Linear blend of the first three lanes; w is always 1.
    static float4 mix(const float4& p, const float4& q, float f) {
        return float4(p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f, 1.0f);
    }

    // The four corner normals of tile (x, z) come from the ground's vertex grid. A vertex exactly
    // on a tile corner returns that stored normal untouched, w included. Otherwise it blends
    // bilinearly along x, then z: lx = 32, lz = 96, s = 128 gives fx = 0.25, fz = 0.75.
    float4 normalat(int32_t x, int32_t z, int32_t lx, int32_t lz) const {
        const float4* n = g.normals.as<float4>();
        const float4 n00 = n[g.vertexindex(x, z)], n01 = n[g.vertexindex(x, z + 1)];
        const float4 n10 = n[g.vertexindex(x + 1, z)], n11 = n[g.vertexindex(x + 1, z + 1)];
        const int32_t s = g.tilesize;
        if (lx == 0 && lz == 0) return n00;
        if (lx == 0 && lz == s) return n01;
        if (lx == s && lz == s) return n11;
        if (lx == s && lz == 0) return n10;
        const float fx = float(lx) / float(s), fz = float(lz) / float(s);
        return mix(mix(n00, n10, fx), mix(n01, n11, fx), fz);
    }

    // Each channel starts from the sun-lit byte, and every light adds on top, scaled by that same
    // base. The corner strengths are interpolated like the tile draw: p from i0 to i3 along x, q
    // from i1 to i2, then along z. The shift divides by the tile size; with shift 7, i0 = 100, i3
    // = 200, lx = 64 gives p = 50 + 100 = 150. Negative differences shift toward minus infinity.
    uint32_t pointlit(const tilelightrecord& r, uint32_t sunlit, int32_t lx, int32_t lz, uint8_t lightclass) {
        int32_t channel[3], base[3];
        for (int c = 0; c < 3; ++c) channel[c] = base[c] = int32_t((sunlit >> (8 * c)) & 0xFF);
        const int32_t shift = g.tileshift;
        for (int j = 0; j < r.count; ++j) {
            const lightnode& light = *r.nodes[j];
            if (light.intensity == 0) continue;
            // A mask of 1 lights every class; any other mask lights only a triangle of that class.
            if (r.masks[j] != 1 && r.masks[j] != lightclass) continue;
            const int32_t i0 = r.strength[0][j], i1 = r.strength[1][j], i2 = r.strength[2][j], i3 = r.strength[3][j];
            const uint16_t p = uint16_t((((i3 - i0) * lx) >> shift) + i0);
            const uint16_t q = uint16_t((((i2 - i1) * lx) >> shift) + i1);
            const uint16_t i = uint16_t((((int32_t(q) - int32_t(p)) * lz) >> shift) + p);
            // An intensity of 256 leaves i unchanged; 200 scales it by 200/256.
            const uint16_t s = uint16_t((uint32_t(i) * light.intensity) >> 8);
            for (int c = 0; c < 3; ++c)
                channel[c] += int32_t((((light.colour >> (8 * c)) & 0xFFu) * s * uint32_t(base[c])) >> 16);
            ++seen.lit;
        }
        // The top byte of the sun-lit colour passes through. Each channel is clamped to 4..252, so
        // 200 + 99 becomes 252.
        uint32_t result = sunlit & 0xFF000000u;
        for (int c = 0; c < 3; ++c) result |= uint32_t(std::clamp(channel[c], 4, 252)) << (8 * c);
        return result;
    }

    // Culls, then either writes depth only, or lights the three corners and draws with the Gouraud
    // path when any texture is missing and the ground path otherwise.
    void triangle(complexground& tile, int32_t x, int32_t z, int kind, int t, int ids, int scales, bool colour) {
        // Three byte-sized vertex indices per triangle, indexed by the running triangle number t.
        const uint8_t* triple = tile.triangles.as<uint8_t>() + 3 * t;
        const float* v[3] = {screen[triple[0]].data(), screen[triple[1]].data(), screen[triple[2]].data()};
        if (!survives(v[0], v[1], v[2])) {
            ++seen.rejected;
            return;
        }
        rasterref::triangle tri{};
        for (int k = 0; k < 3; ++k)
            for (int l = 0; l < 4; ++l) tri.v[k][l] = v[k][l];
        rasterref::mode mode;
        // Depth-only rounds skip textures, lighting, fog and the kind counters.
        if (!colour) {
            mode.what = rasterref::shade::depthonly;
            raster.draw(tri, mode);
            ++seen.depthonly;
            return;
        }
        const int count = kind <= 1 ? 3 : kind <= 3 ? 1 : 0;
        const textureslot* slot[3] = {};
        bool textured = count > 0;
        for (int i = 0; i < count; ++i) {
            slot[i] = c.textures->gettexture(tile.textureids.as<int16_t>()[ids + i]);
            // One missing slot makes the whole triangle untextured.
            if (slot[i] == nullptr) textured = false;
        }
        if (count > 0 && !textured) ++seen.fallback;
        const uint8_t type = textured ? slot[0]->info.type : 0;
        // Translucency needs height blend off, a single-texture kind (2 or 3), ground flag bit 8,
        // and a first texture whose type is 4, 8 or 9.
        const bool translucent = !c.heightblendenabled && (kind == 2 || kind == 3) && textured && (g.flags & 8) &&
                                 (type == 4 || type == 8 || type == 9);

        const tilelightrecord* record = nullptr;
        // Point lights apply only without height blend, taking the record at the tile's
        // lightindex.
        if (!c.heightblendenabled && !tile.tilelights.isnull())
            record = &tile.tilelights.as<tilelightrecord>()[tile.lightindex];
        // With no classes, every triangle is class 1, which every light mask accepts.
        const uint8_t lightclass = tile.lightclasses.isnull() ? 1 : tile.lightclasses.as<uint8_t>()[t];
        for (int k = 0; k < 3; ++k) {
            const float4& p = tile.vertices.as<float4>()[triple[k]];
            // Tile-local position, wrapped to 16 bits: x = 160 in tile 1 of size 128 gives 32.
            const int32_t lx = uint16_t(rasterref::trunci(p.x) - x * g.tilesize);
            const int32_t lz = uint16_t(rasterref::trunci(p.z) - z * g.tilesize);
            // Corner colours are stored three per triangle, in triangle order.
            uint32_t lit = ground::sunlightcolour(normalat(x, z, lx, lz), tile.cornercolours.as<uint32_t>()[3 * t + k]);
            if (record != nullptr) lit = pointlit(*record, lit, lx, lz, lightclass);
            // Each byte, alpha included, is widened to 16 bits: 0xFF becomes 0xFF00.
            for (int b = 0; b < 4; ++b) tri.colour[k][b] = uint16_t(((lit >> (8 * b)) & 0xFF) << 8);
            // Uses the undisplaced height: y = 1024 gives 0.5, and any negative y gives 0.
            if (c.heightblendenabled) tri.blendfactor[k] = std::clamp(p.y / 2048.0f, 0.0f, 1.0f);
        }
        // Fog is decided per triangle, by any corner's viewport depth beyond fogstart.
        const bool fog = c.fogdistance > 0 && (v[0][2] > fogstart || v[1][2] > fogstart || v[2][2] > fogstart);
        ++(fog ? seen.fogged : seen.unfogged);
        // Lanes 1 and 2 stay zero from the value-initialised triangle.
        tri.blendcolour[0] = tri.blendcolour[3] = 1.0f;
        mode.fog = fog;
        mode.heightblend = c.heightblendenabled;
        ++seen.kinds[kind];
        if (!textured) {
            mode.what = rasterref::shade::gouraud;
            raster.draw(tri, mode);
            return;
        }
        const tilemapping& m = tile.mappings.as<tilemapping>()[t];
        for (int k = 0; k < 3; ++k) {
            // Mappings store u and v in reverse corner order, so corner 0 takes entry 2.
            tri.tex[k][0] = m.u[2 - k];
            tri.tex[k][1] = m.v[2 - k];
        }
        tri.texels = slot[0]->texels;
        if (count == 3) {
            tri.texels2 = slot[1]->texels;
            tri.texels3 = slot[2]->texels;
        }
        // Only kinds 0 and 2 carry scales, with one scale shared by u and v.
        const int scalecount = kind == 0 ? 3 : kind == 2 ? 1 : 0;
        for (int i = 0; i < scalecount; ++i) {
            const texturescale& s = tile.texturescales.as<texturescale>()[scales + i];
            tri.scale[i][0] = tri.scale[i][1] = s.scale;
            tri.offset[i][0] = s.offsetu;
            tri.offset[i][1] = s.offsetv;
        }
        // The pointer is set by buildtileshadowmap, which the test runs before each tile's draws.
        tri.shadowmap = tile.tileshadow;
        tri.shadowshift = uint32_t(tile.tileshadowshift);
        if (tile.tileshadow != nullptr) ++seen.shadowed;
        if (translucent) {
            // The same value is placed in both 16-bit halves.
            tri.constalpha = 155u * 0x00010001u;
            ++seen.translucent;
        }
        // Kind 4 never reaches this table: its texture count is 0, so it returned on the
        // untextured path.
        const rasterref::groundmap maps[4] = {rasterref::groundmap::triplescaled, rasterref::groundmap::triple,
                                              rasterref::groundmap::singlescaled, rasterref::groundmap::single};
        mode.what = rasterref::shade::ground;
        mode.map = maps[kind];
        // The secondary stage is on whenever fog or height blend is.
        mode.secondary = fog || c.heightblendenabled;
        mode.shadow = tile.tileshadow != nullptr;
        mode.constalpha = translucent;
        raster.draw(tri, mode);
    }

    rasterref::rasteriser& raster;
    const rendercontext& c;
    ground& g;
    coverage& seen;
    // Per vertex: screen x, y, depth and depth again.
    std::vector<std::array<float, 4>> screen;
};

class tileend : public groundtest::tiledrawfixture {
protected:
    // A tile of 4 x 4 cells of 32 units, two triangles a cell, every kind
    // in turn; random heights offsets, blend offsets, colours and textures.
    tiledata scene(std::mt19937& rng) {
        tiledata d;
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        int n = 0;
        for (int cx = 0; cx < 4; ++cx)
            for (int cz = 0; cz < 4; ++cz)
                for (int half = 0; half < 2; ++half, ++n) {
                    const int x0 = 32 * cx, z0 = 32 * cz;
                    const std::array<std::pair<int, int>, 3> corners =
                        half == 0 ? std::array<std::pair<int, int>, 3>{{{x0, z0}, {x0 + 32, z0}, {x0 + 32, z0 + 32}}}
                                  : std::array<std::pair<int, int>, 3>{{{x0, z0}, {x0 + 32, z0 + 32}, {x0, z0 + 32}}};
                    const int kind = (n + pick(0, 5)) % 6;
                    const int16_t a = int16_t(firsttexture + pick(0, 5)), b = int16_t(firsttexture + pick(0, 4));
                    // other always differs from a: a = 30 gives 35, 31 gives 34, 32 gives 33, 33
                    // gives 32, 34 gives 31, and when a is 35, b already differs.
                    const int16_t other = b == a ? int16_t(firsttexture + 5 - (a - firsttexture) % 5) : b;
                    for (int k = 0; k < 3; ++k) {
                        d.xs.push_back(corners[k].first);
                        d.zs.push_back(corners[k].second);
                        d.ys.push_back(pick(-20, 20));
                        d.blends.push_back(pick(0, 400));
                        // Kind 5 gets colour −1 at all three corners.
                        d.colours.push_back(kind == 5 ? -1 : pick(0, 0xFFFF));
                        d.mapcolours.push_back(pick(0, 0xFFFF));
                        int16_t texture = -1;
                        int32_t size = 128;
                        // In kinds 0 and 1, only the middle corner takes the other texture.
                        if (kind == 0 || kind == 1) texture = k == 1 ? other : a;
                        if (kind == 2 || kind == 3) texture = a;
                        if (kind == 0) size = 256;
                        if (kind == 2) size = pick(0, 1) ? 64 : 512;
                        d.textures.push_back(texture);
                        d.texturesizes.push_back(size);
                    }
                }
        return d;
    }

    void camera() {
        // Eye above and before the ground looking down 45 degrees along +z:
        // right (1, 0, 0), up (0, r, r), forward (0, -r, r).
        const double r = std::sqrt(0.5), eye[3] = {128, 260, -150};
        // Rows 0 to 2 of the rotation hold the axes as columns, and the translation is −eye·axis.
        // The ground point (128, 0, 0) lies at forward depth 410·r, about 290.
        const double right[3] = {1, 0, 0}, up[3] = {0, r, r}, forward[3] = {0, -r, r};
        double view[16] = {};
        for (int i = 0; i < 3; ++i) {
            view[4 * i] = right[i];
            view[4 * i + 1] = up[i];
            view[4 * i + 2] = forward[i];
        }
        for (int j = 0; j < 3; ++j) {
            const double* axis = j == 0 ? right : j == 1 ? up : forward;
            view[12 + j] = -(eye[0] * axis[0] + eye[1] * axis[1] + eye[2] * axis[2]);
        }
        view[15] = 1;
        // The near plane is 50, the far plane 800, and the half-angle 0.5 rad. x is scaled by
        // 72/92 for the target's width and height, and y is flipped.
        const double n = 50, f = 800, sy = 1.0 / std::tan(0.5), sx = sy * 72.0 / 92.0;
        // Element 11 is 1, so clip w equals view depth.
        double projection[16] = {sx, 0, 0, 0, 0, -sy, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0, -2 * f * n / (f - n), 0};
        for (int i = 0; i < 16; ++i) context().viewmatrix[i] = float(view[i]);
        for (int r0 = 0; r0 < 4; ++r0)
            for (int c0 = 0; c0 < 4; ++c0) {
                double sum = 0;
                // Row-vector product view × projection, so a point goes through view and then
                // projection.
                for (int k = 0; k < 4; ++k) sum += view[4 * r0 + k] * projection[4 * k + c0];
                context().viewprojection[4 * r0 + c0] = float(sum);
            }
        fardistance = 2048.0f + 330.0f;  // displacement from view depth 330 on
    }
};

TEST_F(tileend, EveryKindAgainstTheReference) {
    // The fixed seed fixes the textures, scene, normals, light strengths and targets, so any
    // failure repeats.
    std::mt19937 rng(4103);
    for (int16_t id = firsttexture; id <= translucenttexture; ++id) {
        std::vector<uint32_t> texels(128 * 128);
        for (uint32_t& t : texels) t = rng();
        texturedescription d;
        if (id == translucenttexture) d.type = 8;
        textures->load(id, texels.data(), d);
    }
    // Nine corner heights for the 3 × 3 vertex grid of the 2 × 2 tiles; the light heights use the
    // same layout.
    const std::vector<int32_t> heights = {0, 30, -20, 15, 40, -10, 5, -25, 20};
    std::vector<int32_t> lightheights = {0, 10, 60, -30, 25, 0, 45, -15, 5};
    g = std::make_unique<ground>(arena.get(), 2, 2, heights.data(), lightheights.data(), 128,
                                 groundkeepshadows | groundtranslucenttypes);
    complexground* tiles[2][2];
    for (int x = 0; x < 2; ++x)
        for (int z = 0; z < 2; ++z) tiles[x][z] = &build(x, z, scene(rng), 1);
    // Normals everywhere, not only inside the grid.
    float4* normals = g->normals.as<float4>();
    for (int i = 0; i < 9; ++i) {
        // x and z lie in [−100, 99]/160, with y fixed at −0.8.
        const float nx = float(int(rng() % 200) - 100) / 160.0f, nz = float(int(rng() % 200) - 100) / 160.0f;
        normals[i] = float4(nx, -0.8f, nz, 1.0f);
    }
    tiles[0][0]->classifytriangles(arena.get(), *g, 0, 0, false);
    tiles[1][0]->classifytriangles(arena.get(), *g, 1, 0, true);
    tiles[1][0]->textureids.as<int16_t>()[1] = missingtexture;  // one of the first triangle's three
    // Two records: tile (0, 0) with lights of classes 1 and 2, tile (1, 1)
    // with a class-1 light and one at intensity 0.
    allocatedmemory records = arena->allocatearray<sizeof(tilelightrecord), alignof(tilelightrecord)>(2);
    // Zeroed first, so fields the loop leaves unset read zero.
    std::memset(records.data, 0, 2 * sizeof(tilelightrecord));
    tilelightrecord* r = records.as<tilelightrecord>();
    // Node 2 has intensity 0, so pointlit skips it in record 1.
    const uint16_t intensities[3] = {200, 256, 0};
    const uint32_t colours[3] = {0x00FF6020, 0x002080FF, 0x00FFFFFF};
    for (int j = 0; j < 3; ++j) {
        g->lightnodes[j].intensity = intensities[j];
        g->lightnodes[j].colour = colours[j];
    }
    // Record 0 holds nodes 0 and 1 with masks 1 and 2; record 1 holds nodes 0 and 2, both with
    // mask 1.
    const int nodes[2][2] = {{0, 1}, {0, 2}};
    const uint8_t masks[2][2] = {{1, 2}, {1, 1}};
    for (int k = 0; k < 2; ++k) {
        r[k].count = 2;
        for (int j = 0; j < 2; ++j) {
            r[k].nodes[j] = &g->lightnodes[nodes[k][j]];
            r[k].masks[j] = masks[k][j];
            // Corner strengths range from 0 to 256.
            for (int corner = 0; corner < 4; ++corner) r[k].strength[corner][j] = uint16_t(rng() % 257);
        }
    }
    tiles[0][0]->tilelights = records;
    tiles[0][0]->lightindex = 0;
    tiles[1][1]->tilelights = records;
    tiles[1][1]->lightindex = 1;
    records.release();
    // A shadow over parts of tiles (0, 0) and (1, 0) only.
    shadow blot(arena.get(), 20, 12);
    blot.width = 20;
    blot.height = 12;
    blot.endx = 20;
    blot.endz = 12;
    // Every byte is 1 except each seventh index from 0.
    for (int i = 0; i < 240; ++i) blot.bytes.as<uint8_t>()[i] = uint8_t(i % 7 != 0);
    g->groundshadow->add(blot, 6, 2);

    context().sundirection[0] = 0.3f;
    context().sundirection[1] = -0.8f;
    context().sundirection[2] = 0.5f;
    context().suncolour[0] = 250;
    context().suncolour[1] = 200;
    context().suncolour[2] = 180;
    camera();
    rasterref::fog f;
    f.start = 0.93f;
    // Fog ramps across the last 0.07 of depth. Colours are in 16-bit units to match the widened
    // corner colours.
    f.scale = 1.0f / (1.0f - f.start);
    const float fogcolour[4] = {0x20 * 256.0f, 0x40 * 256.0f, 0x90 * 256.0f, 0xFF * 256.0f};
    std::copy(fogcolour, fogcolour + 4, f.colour);
    // Copied into the fixture so that the tile draw and the reference share the same fog.
    fogstart = f.start;
    fogscale = f.scale;
    fogcolourvector = float4(fogcolour[0], fogcolour[1], fogcolour[2], fogcolour[3]);

    rastertest::twintarget target(100, 80, 4, 3, 92, 72, rng);
    coverage seen;
    struct round {
        const char* what;
        bool heightblend, colour;
    } rounds[] = {{"lit", false, true}, {"height blend", true, true}, {"depth only", true, false}};
    // seen accumulates across all three rounds.
    for (const round& ro : rounds) {
        SCOPED_TRACE(ro.what);
        target.reset();
        target.bind(ro.colour, true);
        setviewport(viewport);
        context().heightblendenabled = ro.heightblend;
        // A fresh rasteriser per round, bound to the reference half of the reset targets.
        rasterref::rasteriser raster(target.reference(ro.colour, true), f);
        referencetiles reference(raster, context(), *g, seen);
        for (int x = 0; x < 2; ++x)
            for (int z = 0; z < 2; ++z) {
                // The squares first, so that both sides read the same bytes.
                g->buildtileshadowmap(*tiles[x][z], x, z);
                // The tile draw and the reference draw each tile in the same order, so overlaps
                // resolve alike.
                tiles[x][z]->draw(state, *g, x, z);
                reference.draw(*tiles[x][z], x, z, ro.colour);
            }
        // Colour and depth of the twin targets must agree exactly.
        EXPECT_TRUE(target.matches());
        EXPECT_TRUE(g->isvalid());
    }
    // The scene reached every path.
    for (int k = 0; k < 5; ++k) EXPECT_GT(seen.kinds[k], 0) << "kind " << k;
    // A fallback is counted only when a texture slot was null.
    EXPECT_GT(seen.fallback, 0);
    EXPECT_GT(seen.translucent, 0);
    EXPECT_GT(seen.shadowed, 0);
    EXPECT_GT(seen.fogged, 0);
    EXPECT_GT(seen.unfogged, 0);
    EXPECT_GT(seen.lit, 0);
    EXPECT_GT(seen.rejected, 0);
    EXPECT_GT(seen.displaced, 0);
    EXPECT_GT(seen.depthonly, 0);
}

}  // namespace
