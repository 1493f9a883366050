// Complex tiles from Java's description: vertices welded and set on the
// ground, triangles sorted into their six kinds, two colours per corner,
// mapping records and texture scales.
#include <xmmintrin.h>

#include <cstring>
#include <memory>

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/texturecache/textureinfo.h"
#include "rastel/ground/complexground.h"
#include "rastel/ground/ground.h"
#include "rastel/ground/groundtextures.h"
#include "rastel/ground/tilescratch.h"
#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/memorymanager.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

namespace {

// Indices are bytes and counts of corners fit the fixed tables.
constexpr int32_t maxcorners = 255;
constexpr int32_t maxtriangles = maxcorners / 3;
constexpr int32_t maxvertices = 256;

void requirecorners(const tilearray& array, int32_t corners, bool required) {
    if (array.data == nullptr) {
        if (required) throw new NullPointerException();
        return;
    }
    if (array.length < corners) throw new ArrayIndexOutOfBoundsException(array.length, array.length);
}

int32_t entry(const tilearray& array, int32_t i, int32_t absent = 0) {
    return array.data != nullptr ? array.data[i] : absent;
}

const textureinfo& describe(int16_t texture) {
    static const textureinfo none{};  // Java supplied nothing: every byte 0
    const textureinfo* info =
        groundtextureinfo(currentcontext != nullptr ? currentcontext->textures : nullptr, texture);
    return info != nullptr ? *info : none;
}

// The number of corners of a description, refused before anything changes
// when an array is missing or short, or the count is not whole triangles.
int32_t checkedcorners(const complextiledata& data) {
    const int32_t corners = data.xs.length;
    requirecorners(data.zs, corners, true);
    requirecorners(data.colours, corners, true);
    requirecorners(data.textures, corners, true);
    for (const tilearray* optional : {&data.ys, &data.blends, &data.mapcolours, &data.texturesizes})
        requirecorners(*optional, corners, false);
    if (corners % 3 != 0 || corners > maxcorners)
        throw new IllegalArgumentException("Tile corners must be a multiple of 3, at most 255");
    return corners;
}

// What the first pass learns: each corner's tile vertex, each triangle's
// kind, the count of each kind, and the tile's flags.
struct tileplan {
    uint8_t vertex[maxcorners];
    uint8_t kinds[maxtriangles];
    uint8_t counts[tilekinds] = {};
    bool maponly = true, translucent = false;
};

// Where the second pass puts each kind's next triangle, texture ids and scales.
struct tileplaces {
    int32_t triangle[tilekinds], id[tilekinds], scale[tilekinds];

    explicit tileplaces(const uint8_t (&counts)[tilekinds]) {
        for (int32_t k = 0, p = 0, ids = 0, scales = 0; k < tilekinds; ++k) {
            triangle[k] = p;
            id[k] = ids;
            scale[k] = scales;
            p += counts[k];
            ids += counts[k] * textureidsper(k);
            scales += counts[k] * texturescalesper(k);
        }
    }
};

// What the second pass writes besides the scratch: the triples of every
// kind and the mappings of the textured kinds, in placing order.
struct tileoutput {
    uint8_t triples[3 * maxtriangles];
    tilemapping mappings[maxtriangles] = {};
};

// The steps of one build over one description, sharing its scratch.
class tilebuild {
public:
    tilebuild(ground& g_, int32_t x_, int32_t z_, const complextiledata& data_, int32_t corners)
        : g(g_), data(data_), x(x_), z(z_), triangles(corners / 3), size(g_.tilesize),
          originx(static_cast<float>(x_ << g_.tileshift)), originz(static_cast<float>(z_ << g_.tileshift)) {}

    // The normals and shades around the tile; released shades read as 0.
    void readcorners() {
        const int32_t cornerx[4] = {x, x + 1, x + 1, x}, cornerz[4] = {z, z, z + 1, z + 1};
        for (int c = 0; c < 4; ++c) {
            const int32_t v = g.vertexindex(cornerx[c], cornerz[c]);
            around.normal[c] = g.normals.as<float4>()[v];
            around.shade[c] = g.shades.isnull() ? 0 : g.shades.as<uint8_t>()[v];
        }
    }

    // The vertex blocks with room for every corner, the tile's four corners first.
    void startvertices(int32_t useblends) {
        const int32_t corners = 3 * triangles;
        if (useblends != 0 && data.blends.data != nullptr)
            for (int32_t i = 0; i < corners && !useblend; ++i) useblend = data.blends.data[i] > 0;
        scratch.vertices = g.memory->allocatearray<16, 16>(corners + 4);
        if (useblend) scratch.heightblend = g.memory->allocatearray<2, 2>(corners + 4);
        float4* vertex = scratch.vertices.as<float4>();
        const float s = static_cast<float>(size);
        vertex[0] = float4(originx, 0, originz, 1);
        vertex[1] = float4(originx + s, 0, originz, 1);
        vertex[2] = float4(originx + s, 0, originz + s, 1);
        vertex[3] = float4(originx, 0, originz + s, 1);
        if (useblend) std::memset(scratch.heightblend.data, 0, 8);
    }

    // First pass: each triangle's vertices and kind; the vertex blocks are
    // cut to the vertices found.
    void classify() {
        int32_t count = 4;
        for (int32_t t = 0; t < triangles; ++t) {
            const int32_t c0 = 3 * t;
            for (int32_t i = c0; i < c0 + 3; ++i)
                plan.vertex[i] = g.addcachevertex(scratch, static_cast<float>(data.xs.data[i]),
                                                  static_cast<float>(data.zs.data[i]), originx, originz,
                                                  entry(data.ys, i), useblend ? data.blends.data[i] : 0, count);
            const int kind = kindof(c0);
            plan.kinds[t] = static_cast<uint8_t>(kind);
            ++plan.counts[kind];
        }
        scratch.vertices.shrink(count * 16);
        if (useblend) scratch.heightblend.shrink(count * 2);
    }

    // The colour, id and scale blocks the kinds found need.
    void allocateoutputs() {
        const uint8_t* counts = plan.counts;
        if (data.mapcolours.data != nullptr) scratch.litcolours = g.memory->allocatearray<4, 4>(3 * triangles);
        if (plan.maponly) return;
        scratch.colours = g.memory->allocatearray<4, 4>(3 * triangles);
        scratch.textures = g.memory->allocatearray<2, 2>(3 * counts[0] + 3 * counts[1] + counts[2] + counts[3]);
        scratch.records = g.memory->allocatearray<sizeof(texturescale), 4>(3 * counts[0] + counts[2]);
    }

    // Second pass: each triangle to the next place of its kind.
    void place() {
        tileplaces places(plan.counts);
        for (int32_t t = 0; t < triangles; ++t) {
            const int32_t kind = plan.kinds[t], p = places.triangle[kind]++;
            placecorners(3 * t, p);
            if (kind > kindsingle) continue;
            mapping(3 * t, out.mappings[p]);
            places.id[kind] += textureids(3 * t, kind, places.id[kind]);
            places.scale[kind] += texturescales(3 * t, kind, places.scale[kind]);
        }
    }

    uint32_t tileflags(bool flag) const {
        return (flag ? tileflagged : 0) | (plan.maponly ? tilemaponly : 0) | (plan.translucent ? tiletranslucent : 0);
    }

    void puttile(uint32_t flags, uint32_t tilecolour) {
        auto tile = std::make_unique<complexground>(g.memory, scratch, out.triples, out.mappings, plan.counts,
                                                    flags, tilecolour);
        genericground*& slot = g.tiles[g.tileindex(x, z)];
        delete slot;
        slot = tile.release();
    }

private:
    bool hidden(int16_t texture) const { return (g.flags & groundhidemarked) && describe(texture).optional; }

    // The kind of the triangle at corner c0; notes whether the tile is map-only or translucent.
    int kindof(int32_t c0) {
        const int32_t* code = data.colours.data + c0;
        const int32_t* tex = data.textures.data + c0;
        if (code[0] == -1 && code[1] == -1 && code[2] == -1) return kindmaponly;
        plan.maponly = false;
        const int16_t t0 = static_cast<int16_t>(tex[0]), t1 = static_cast<int16_t>(tex[1]),
                      t2 = static_cast<int16_t>(tex[2]);
        if (tex[0] == -1 || tex[1] == -1 || tex[2] == -1 || hidden(t0) || hidden(t1) || hidden(t2))
            return kinduntextured;
        if (!plan.translucent && (g.flags & groundtranslucenttypes) && translucentgroundtype(describe(t0).type))
            plan.translucent = true;
        const int32_t* sizes = data.texturesizes.data;
        const bool sametexture = tex[0] == tex[1] && tex[1] == tex[2];
        const bool scaled =
            sizes != nullptr && !(sizes[c0] == size && sizes[c0 + 1] == size && sizes[c0 + 2] == size);
        if (!scaled) return sametexture ? kindsingle : kindtriple;
        const int32_t* s = sizes + c0;
        return sametexture && s[0] == s[1] && s[1] == s[2] ? kindsinglescaled : kindtriplescaled;
    }

    // The colours and triple of the triangle at corner c0, placed p-th.
    void placecorners(int32_t c0, int32_t p) {
        const int32_t* tex = data.textures.data + c0;
        bool blank = tex[0] == -1 || tex[1] == -1 || tex[2] == -1;
        for (int i = 0; i < 3 && !blank; ++i) blank = hidden(static_cast<int16_t>(tex[i]));
        for (int i = 0; i < 3; ++i) {
            const int32_t mapcode = entry(data.mapcolours, c0 + i);
            g.vertexcolour(scratch, data.colours.data[c0 + i] & 0xFFFF, mapcode == -1 ? 0 : mapcode & 0xFFFF,
                           blank ? int16_t(-1) : static_cast<int16_t>(tex[i]), data.xs.data[c0 + i],
                           data.zs.data[c0 + i], around, 3 * p + i);
            out.triples[3 * p + i] = plan.vertex[c0 + i];
        }
    }

    // Mapping coordinates 0 to 127 across the tile, corner c first.
    void mapping(int32_t c0, tilemapping& m) const {
        const float mapscale = 127.0f / static_cast<float>(size);
        for (int i = 0; i < 3; ++i) {
            m.u[2 - i] = static_cast<float>(data.xs.data[c0 + i]) * mapscale;
            m.v[2 - i] = static_cast<float>(data.zs.data[c0 + i]) * mapscale;
        }
    }

    // The triangle's texture ids from `at` on; returns how many.
    int textureids(int32_t c0, int32_t kind, int32_t at) {
        const int ids = textureidsper(kind);
        int16_t* id = scratch.textures.as<int16_t>() + at;
        for (int i = 0; i < ids; ++i) id[i] = static_cast<int16_t>(data.textures.data[c0 + i]);
        return ids;
    }

    // The triangle's texture scales from `at` on; returns how many.
    int texturescales(int32_t c0, int32_t kind, int32_t at) {
        const int scales = texturescalesper(kind);
        texturescale* scale = scratch.records.as<texturescale>() + at;
        for (int i = 0; i < scales; ++i) {
            const int32_t repeat = data.texturesizes.data[c0 + i];
            const float f = repeat == 0 ? 1.0f : static_cast<float>(size) / static_cast<float>(repeat);
            scale[i] = {f, f * (static_cast<float>(x) * 128.0f), f * (static_cast<float>(z) * 128.0f)};
        }
        return scales;
    }

    ground& g;
    const complextiledata& data;
    const int32_t x, z, triangles, size;
    const float originx, originz;
    tilescratch scratch;  // released with the build, whichever way it ends
    tilecorners around;
    bool useblend = false;
    tileplan plan;
    tileoutput out;
};

}  // namespace

uint8_t ground::addcachevertex(tilescratch& scratch, float localx, float localz, float originx, float originz,
                               int32_t yoffset, int32_t blend, int32_t& count) {
    const float s = static_cast<float>(tilesize);
    int32_t corner = -1;
    if (localx == 0.0f && localz == 0.0f) corner = 0;
    else if (localx == s && localz == 0.0f) corner = 1;
    else if (localx == s && localz == s) corner = 2;
    else if (localx == 0.0f && localz == s) corner = 3;
    const float wx = originx + localx, wz = originz + localz;
    const int32_t y = averageheight(simd::truncatetoint(wx), simd::truncatetoint(wz)) + yoffset;
    float4* vertex = scratch.vertices.as<float4>();
    uint16_t* blends = scratch.heightblend.as<uint16_t>();
    int32_t index = corner;
    if (index < 0) {
        for (int32_t i = 4; i < count; ++i)
            if (vertex[i].x == wx && vertex[i].z == wz) return static_cast<uint8_t>(i);
        if (count >= maxvertices) throw new IllegalArgumentException("More than 256 vertices in a tile");
        index = count++;
    }
    vertex[index] = float4(wx, static_cast<float>(y), wz, 1.0f);
    if (blends != nullptr) blends[index] = static_cast<uint16_t>(blend);
    return static_cast<uint8_t>(index);
}

void ground::addcomplextile(int32_t x, int32_t z, const complextiledata& data, int32_t useblends,
                            uint32_t tilecolour, bool flag) {
    if (data.xs.data == nullptr || data.xs.length == 0) return;
    if (!istile(x, z)) tileat(x, z);  // raises for the coordinate outside
    tilebuild build(*this, x, z, data, checkedcorners(data));
    build.readcorners();
    build.startvertices(useblends);
    build.classify();
    build.allocateoutputs();
    const uint32_t flags = build.tileflags(flag);
    build.place();
    build.puttile(flags, tilecolour);
}

}  // namespace rastel
