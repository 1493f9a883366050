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
#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/memorymanager.h"
#include "rastel/util/memorymanager/tilescratch.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

namespace {

// Indices are bytes and counts of corners fit the fixed tables.
constexpr int32_t maxcorners = 255;
constexpr int32_t maxvertices = 256;

// The six scratch handles are empty again whichever way the build ends.
struct scratchscope {
    ~scratchscope() {
        for (allocatedmemory* h : {&tilescratchvertices, &tilescratchheightblend, &tilescratchcolours,
                                   &tilescratchlitcolours, &tilescratchtextures, &tilescratchrecords})
            h->release();
    }
};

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

}  // namespace

uint8_t ground::addcachevertex(float localx, float localz, float originx, float originz, int32_t yoffset,
                               int32_t blend, int32_t& count) {
    const float s = static_cast<float>(tilesize);
    int32_t corner = -1;
    if (localx == 0.0f && localz == 0.0f) corner = 0;
    else if (localx == s && localz == 0.0f) corner = 1;
    else if (localx == s && localz == s) corner = 2;
    else if (localx == 0.0f && localz == s) corner = 3;
    const float wx = originx + localx, wz = originz + localz;
    const int32_t y = averageheight(simd::truncatetoint(wx), simd::truncatetoint(wz)) + yoffset;
    float4* vertex = tilescratchvertices.as<float4>();
    uint16_t* blends = tilescratchheightblend.as<uint16_t>();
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
    const int32_t corners = data.xs.length;
    requirecorners(data.zs, corners, true);
    requirecorners(data.colours, corners, true);
    requirecorners(data.textures, corners, true);
    for (const tilearray* optional : {&data.ys, &data.blends, &data.mapcolours, &data.texturesizes})
        requirecorners(*optional, corners, false);
    if (corners % 3 != 0 || corners > maxcorners)
        throw new IllegalArgumentException("Tile corners must be a multiple of 3, at most 255");
    const int32_t triangles = corners / 3;
    const int32_t s = tilesize;
    scratchscope scratch;

    const float originx = static_cast<float>(x << tileshift), originz = static_cast<float>(z << tileshift);
    tilecorners around;
    const int32_t cornerx[4] = {x, x + 1, x + 1, x}, cornerz[4] = {z, z, z + 1, z + 1};
    for (int c = 0; c < 4; ++c) {
        const int32_t v = vertexindex(cornerx[c], cornerz[c]);
        around.normal[c] = normals.as<float4>()[v];
        around.shade[c] = shades.isnull() ? 0 : shades.as<uint8_t>()[v];  // released shades read as 0
    }
    bool useblend = false;
    if (useblends != 0 && data.blends.data != nullptr)
        for (int32_t i = 0; i < corners && !useblend; ++i) useblend = data.blends.data[i] > 0;

    tilescratchvertices = memory->allocatearray<16, 16>(corners + 4);
    if (useblend) tilescratchheightblend = memory->allocatearray<2, 2>(corners + 4);
    float4* vertex = tilescratchvertices.as<float4>();
    vertex[0] = float4(originx, 0, originz, 1);
    vertex[1] = float4(originx + s, 0, originz, 1);
    vertex[2] = float4(originx + s, 0, originz + s, 1);
    vertex[3] = float4(originx, 0, originz + s, 1);
    if (useblend) std::memset(tilescratchheightblend.data, 0, 8);
    int32_t count = 4;

    // First pass: vertices, kinds and their counts.
    uint8_t index[maxcorners];
    uint8_t kinds[maxcorners / 3];
    uint8_t counts[tilekinds] = {};
    bool maponly = true, translucent = false;
    auto hidden = [&](int16_t texture) { return (flags & groundhidemarked) && describe(texture).optional; };
    for (int32_t t = 0; t < triangles; ++t) {
        const int32_t c0 = 3 * t;
        for (int32_t i = c0; i < c0 + 3; ++i)
            index[i] = addcachevertex(static_cast<float>(data.xs.data[i]), static_cast<float>(data.zs.data[i]),
                                      originx, originz, entry(data.ys, i), useblend ? data.blends.data[i] : 0, count);
        const int32_t* code = data.colours.data + c0;
        const int32_t* tex = data.textures.data + c0;
        int kind;
        if (code[0] == -1 && code[1] == -1 && code[2] == -1) {
            kind = kindmaponly;
        } else {
            maponly = false;
            const int16_t t0 = static_cast<int16_t>(tex[0]), t1 = static_cast<int16_t>(tex[1]),
                          t2 = static_cast<int16_t>(tex[2]);
            if (tex[0] == -1 || tex[1] == -1 || tex[2] == -1 || hidden(t0) || hidden(t1) || hidden(t2)) {
                kind = kinduntextured;
            } else {
                if (!translucent && (flags & groundtranslucenttypes) && translucentgroundtype(describe(t0).type))
                    translucent = true;
                const bool scaled = data.texturesizes.data != nullptr &&
                                    !(data.texturesizes.data[c0] == s && data.texturesizes.data[c0 + 1] == s &&
                                      data.texturesizes.data[c0 + 2] == s);
                const bool sametexture = tex[0] == tex[1] && tex[1] == tex[2];
                if (scaled) {
                    const int32_t* size = data.texturesizes.data + c0;
                    kind = sametexture && size[0] == size[1] && size[1] == size[2] ? kindsinglescaled : kindtriplescaled;
                } else {
                    kind = sametexture ? kindsingle : kindtriple;
                }
            }
        }
        kinds[t] = static_cast<uint8_t>(kind);
        ++counts[kind];
    }
    tilescratchvertices.shrink(count * 16);
    if (useblend) tilescratchheightblend.shrink(count * 2);

    if (data.mapcolours.data != nullptr) tilescratchlitcolours = memory->allocatearray<4, 4>(corners);
    if (!maponly) {
        tilescratchcolours = memory->allocatearray<4, 4>(corners);
        tilescratchtextures = memory->allocatearray<2, 2>(3 * counts[0] + 3 * counts[1] + counts[2] + counts[3]);
        tilescratchrecords = memory->allocatearray<sizeof(texturescale), 4>(3 * counts[0] + counts[2]);
    }
    const uint32_t tileflags = (flag ? tileflagged : 0) | (maponly ? tilemaponly : 0) | (translucent ? tiletranslucent : 0);

    // Second pass: each triangle to the next place of its kind.
    int32_t place[tilekinds], idplace[tilekinds], scaleplace[tilekinds];
    for (int32_t k = 0, p = 0, ids = 0, scales = 0; k < tilekinds; ++k) {
        place[k] = p;
        idplace[k] = ids;
        scaleplace[k] = scales;
        p += counts[k];
        ids += counts[k] * textureidsper(k);
        scales += counts[k] * texturescalesper(k);
    }
    uint8_t triples[3 * maxcorners / 3];
    tilemapping mappings[maxcorners / 3] = {};
    const float mapscale = 127.0f / static_cast<float>(s);
    for (int32_t t = 0; t < triangles; ++t) {
        const int32_t c0 = 3 * t, kind = kinds[t], p = place[kind]++;
        const int32_t* tex = data.textures.data + c0;
        bool blank = tex[0] == -1 || tex[1] == -1 || tex[2] == -1;
        for (int i = 0; i < 3 && !blank; ++i) blank = hidden(static_cast<int16_t>(tex[i]));
        for (int i = 0; i < 3; ++i) {
            const int32_t mapcode = entry(data.mapcolours, c0 + i);
            vertexcolour(data.colours.data[c0 + i] & 0xFFFF, mapcode == -1 ? 0 : mapcode & 0xFFFF,
                         blank ? int16_t(-1) : static_cast<int16_t>(tex[i]), data.xs.data[c0 + i],
                         data.zs.data[c0 + i], around, 3 * p + i);
            triples[3 * p + i] = index[c0 + i];
        }
        if (kind <= kindsingle) {
            tilemapping& m = mappings[p];
            for (int i = 0; i < 3; ++i) {
                m.u[2 - i] = static_cast<float>(data.xs.data[c0 + i]) * mapscale;
                m.v[2 - i] = static_cast<float>(data.zs.data[c0 + i]) * mapscale;
            }
            const int ids = textureidsper(kind);
            int16_t* id = tilescratchtextures.as<int16_t>() + idplace[kind];
            for (int i = 0; i < ids; ++i) id[i] = static_cast<int16_t>(tex[i]);
            idplace[kind] += ids;
            const int scales = texturescalesper(kind);
            texturescale* scale = tilescratchrecords.as<texturescale>() + scaleplace[kind];
            for (int i = 0; i < scales; ++i) {
                const int32_t size = data.texturesizes.data[c0 + i];
                const float f = size == 0 ? 1.0f : static_cast<float>(s) / static_cast<float>(size);
                scale[i] = {f, f * (static_cast<float>(x) * 128.0f), f * (static_cast<float>(z) * 128.0f)};
            }
            scaleplace[kind] += scales;
        }
    }

    auto tile = std::make_unique<complexground>(memory, triples, mappings, counts, tileflags, tilecolour);
    genericground*& slot = tiles[tileindex(x, z)];
    delete slot;
    slot = tile.release();
}

}  // namespace rastel
