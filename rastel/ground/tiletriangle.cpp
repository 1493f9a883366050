// complexground::drawtriangle<kind, heightblend>: ten members over the five
// drawn kinds and the two height-blend modes. A member rejects its triangle
// before anything else, fetches its textures, lights its corners by the sun
// and (without height blend) the tile's point lights, fills a trianglerecord
// and hands it to exactly one setup of its table.
#include "rastel/ground/tiletriangle.h"

#include <algorithm>

#include "rastel/canvas/boundtarget.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/texturecache/texturecache.h"
#include "rastel/ground/ground.h"
#include "rastel/ground/groundtextures.h"
#include "rastel/ground/groundtriangle.h"
#include "rastel/ground/lightnode.h"
#include "rastel/ground/tileblocks.h"
#include "rastel/ground/tilenormal.h"
#include "rastel/raster/depthtriangle.h"
#include "rastel/raster/rendertarget.h"
#include "rastel/raster/vertexprep.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

namespace {

constexpr mapping mappingof(tilekind kind) {
    switch (kind) {
        case kindtriplescaled: return mapping::triplescaled;
        case kindtriple: return mapping::triple;
        case kindsinglescaled: return mapping::singlescaled;
        default: return mapping::single;
    }
}

// Only one-texture kinds without height blend are ever translucent.
constexpr bool cantranslucent(tilekind kind, bool heightblend) {
    return !heightblend && (kind == kindsinglescaled || kind == kindsingle);
}

// The other families' choosers are not constexpr, so the table is made when
// the library loads.
tilesetups maketilesetups(const tilemode& m) {
    tilesetups s{};
    for (int fog = 0; fog < 2; ++fog) {
        s.gouraud[fog] = choosegouraudtriangle(fog != 0, m.heightblend, buffers::colourdepth, alphamode::opaque);
        if (m.kind != kinduntextured)
            for (int shadow = 0; shadow < 2; ++shadow)
                for (int translucent = 0; translucent < 2; ++translucent)
                    s.textured[fog][shadow][translucent] =
                        choosegroundtriangle(mappingof(m.kind), fog != 0, m.heightblend, shadow != 0,
                                             translucent != 0 && cantranslucent(m.kind, m.heightblend));
    }
    return s;
}

// A sun-lit corner colour (0xAARRGGBB) with the record's lights added that
// reach light class `lightclass`, at tile-local (lx, lz). Each light's
// strength is interpolated from the record's corners in 16-bit steps.
uint32_t withpointlights(const tilelightrecord& record, uint32_t sunlit, int32_t lx, int32_t lz, int32_t shift,
                         uint8_t lightclass) {
    const uint32_t base[3] = {sunlit & 0xFF, (sunlit >> 8) & 0xFF, (sunlit >> 16) & 0xFF};  // B, G, R
    uint32_t sum[3] = {base[0], base[1], base[2]};
    const int count = std::min<int>(record.count, lightspertile);
    for (int j = 0; j < count; ++j) {
        const lightnode& light = *record.nodes[j];
        if (light.intensity == 0 || (record.masks[j] != lightcrosses && record.masks[j] != lightclass)) continue;
        // Corners 0 (x0, z0), 1 (x0, z0 + size), 2 (x0 + size, z0 + size), 3 (x0 + size, z0).
        const int32_t i0 = record.strength[0][j], i1 = record.strength[1][j];
        const int32_t i2 = record.strength[2][j], i3 = record.strength[3][j];
        const int32_t p = static_cast<uint16_t>((((i3 - i0) * lx) >> shift) + i0);
        const int32_t q = static_cast<uint16_t>((((i2 - i1) * lx) >> shift) + i1);
        const uint32_t at = static_cast<uint16_t>((((q - p) * lz) >> shift) + p);
        const uint32_t strength = static_cast<uint16_t>((at * light.intensity) >> 8);
        for (int c = 0; c < 3; ++c) sum[c] += (((light.colour >> (8 * c)) & 0xFF) * strength * base[c]) >> 16;
    }
    uint32_t result = sunlit & 0xFF000000u;
    for (int c = 0; c < 3; ++c) result |= std::clamp<uint32_t>(sum[c], 4, 252) << (8 * c);
    return result;
}

}  // namespace

const tilelightrecord* complexground::lightrecord() const {
    if (lightindex >= tilelights.count<sizeof(tilelightrecord)>()) return nullptr;  // also no block
    return &tilelights.as<tilelightrecord>()[lightindex];
}

namespace {

// The textures of a triangle, every id looked up even after one is missing
// (each may call Java); no cache: no texture. A request that changed the
// render target raises targetchanged.
struct tiletextures {
    const textureslot* slots[3] = {};
    bool textured = false, translucent = false;
};

template <tilekind kind, bool heightblend>
tiletextures looktextures(const renderstate& state, const rendercontext& context, arenaview<tilecornerblocks>& view,
                          const tiletriangle& triangle) {
    tiletextures found;
    if (context.textures != nullptr) {
        found.textured = true;
        const boundtarget before = currenttarget();
        for (int32_t i = 0; i < textureidsper(kind); ++i) {
            found.slots[i] = groundtexture(*context.textures, view->textureids[triangle.textureposition + i]);
            requirestillbound(before, state);
            if (found.slots[i] == nullptr) found.textured = false;
        }
    }
    if constexpr (cantranslucent(kind, heightblend))
        found.translucent = found.textured && (view->owner.flags & groundtranslucenttypes) != 0 &&
                            translucentgroundtype(found.slots[0]->info.type);
    return found;
}

// Screen positions and lit colours of the corners: the sun through the
// normal interpolated at each corner, then the tile's point lights.
void lightcorners(trianglerecord& t, const rendercontext& context, const tilecornerblocks& blocks, int32_t x,
                  int32_t z, const tiletriangle& triangle, const float4 (&screen)[3], const tilelightrecord* lights) {
    const ground& owner = blocks.owner;
    const float4* normals = blocks.normals;
    const float4 around[4] = {normals[owner.vertexindex(x, z)], normals[owner.vertexindex(x + 1, z)],
                              normals[owner.vertexindex(x + 1, z + 1)], normals[owner.vertexindex(x, z + 1)]};
    const float4* position = blocks.vertices;
    const uint32_t* corner = blocks.cornercolours + 3 * triangle.index;
    const int32_t size = owner.tilesize, originx = x * size, originz = z * size;
    const sunlight sun = context.sun();
    uint32_t colours[3];
    for (int k = 0; k < 3; ++k) {
        const float4& p = position[triangle.corners[k]];
        const int32_t lx = static_cast<uint16_t>(simd::truncatetoint(p.x) - originx);
        const int32_t lz = static_cast<uint16_t>(simd::truncatetoint(p.z) - originz);
        colours[k] = sunlitcolour(sun, tilenormal(around, lx, lz, size), corner[k], groundsunfactor);
        if (lights != nullptr)
            colours[k] = withpointlights(*lights, colours[k], lx, lz, owner.tileshift, triangle.lightclass);
        simd::store(t.vertices[k], screen[k].load());
    }
    storecornercolours(t, colours);
}

// The ground's height blend, which it sets for the model draws that follow
// too, by design; the factors from the corners' heights.
void blendcorners(trianglerecord& t, rendercontext& context, const tilecornerblocks& blocks,
                  const tiletriangle& triangle) {
    context.heightblendoffset = groundheightblend.offset;
    context.heightblendscale = groundheightblend.scale;
    heightblendcolourvector =
        float4(groundblendcolour[0], groundblendcolour[1], groundblendcolour[2], groundblendcolour[3]);
    const float4* position = blocks.vertices;
    const simd::f4 y = _mm_setr_ps(position[triangle.corners[0]].y, position[triangle.corners[1]].y,
                                   position[triangle.corners[2]].y, 0.0f);
    heightblending::store(t, groundheightblend.factors(y), heightblendcolourvector.load());
}

// Texture coordinates, texels, scales and shadow map of a textured kind.
template <tilekind kind>
void maptextures(trianglerecord& t, const tilecornerblocks& blocks, const tiletriangle& triangle,
                 const tiletextures& found) {
    // The mapping holds corner c first: a is element 2 (u) and 5 (v).
    const tilemapping& m = triangle.mapping;
    for (int k = 0; k < 3; ++k) t.texcoords[k] = {{m.u[2 - k], m.v[2 - k], m.u[2 - k], m.v[2 - k]}};
    t.texels = found.slots[0]->texels;
    if constexpr (textureidsper(kind) == 3) {
        t.texels2 = found.slots[1]->texels;
        t.texels3 = found.slots[2]->texels;
    }
    const texturescale* scale = blocks.scales + triangle.scaleposition;
    for (int32_t i = 0; i < texturescalesper(kind); ++i) {
        t.mapscales[i] = {{scale[i].scale, scale[i].scale, scale[i].scale, scale[i].scale}};
        t.mapoffsets[i] = {{scale[i].offsetu, scale[i].offsetv, scale[i].offsetu, scale[i].offsetv}};
    }
    // The tile's own pointer to its square is not kept up to date when the strip moves.
    const complexground& tile = blocks.tile;
    t.shadowmap = tile.tileshadow != nullptr ? blocks.shadowstrip + tile.shadowcolumn : nullptr;
    t.shadowmapping = {{static_cast<uint32_t>(tile.tileshadowshift), 0, 0, 0}};
}

}  // namespace

template <tilekind kind, bool heightblend>
void complexground::drawtriangle(renderstate& state, ground& owner, int32_t x, int32_t z,
                                 const tiletriangle& triangle, const tilesetups& setups) {
    rendercontext& context = *state.context;
    const float4 screen[3] = {state.screenvertices[triangle.corners[0]], state.screenvertices[triangle.corners[1]],
                              state.screenvertices[triangle.corners[2]]};
    if (!survivescull(&screen[0].x, &screen[1].x, &screen[2].x)) return;

    arenaview<tilecornerblocks> view(*this, owner);
    tiletextures found;
    if constexpr (textureidsper(kind) > 0) found = looktextures<kind, heightblend>(state, context, view, triangle);
    if (owner.normals.isnull()) throw new NullPointerException();

    // Nothing below calls Java.
    const tilecornerblocks& blocks = *view;
    trianglerecord t;
    lightcorners(t, context, blocks, x, z, triangle, screen, heightblend ? nullptr : lightrecord());
    const bool fog = context.fogdistance > 0.0f &&
                     (screen[0].z > fogstart || screen[1].z > fogstart || screen[2].z > fogstart);
    if constexpr (heightblend) blendcorners(t, context, blocks, triangle);
    if (!found.textured) {
        setups.gouraud[fog](t);
        return;
    }
    if constexpr (textureidsper(kind) > 0) {
        maptextures<kind>(t, blocks, triangle, found);
        if (found.translucent) t.constalpha = translucentgroundalpha;
        setups.textured[fog][t.shadowmap != nullptr][found.translucent](t);
    }
}

namespace {

struct tilemembers {
    template <tilemode m>
    static constexpr tiletrianglemember member() {
        return &complexground::drawtriangle<m.kind, m.heightblend>;
    }
};

}  // namespace

const tilesetupfamily membertilesetups{maketable<tilemode>(&maketilesetups)};

tiletrianglemember choosetiletriangle(const tilemode& mode) { return choosemember<tilemode, tilemembers>(mode); }

}  // namespace rastel
