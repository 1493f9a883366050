// The tile's 3D draw: its vertices projected once into the render state's
// screen vertices (raised toward a blend height near the far plane in
// height-blend mode), its shadow square brought up to date, then every
// triangle of kinds 0 to 4 through the member of its kind, or depth only.
#include <cstring>

#include "rastel/canvas/boundtarget.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/viewmath.h"
#include "rastel/ground/complexground.h"
#include "rastel/ground/ground.h"
#include "rastel/ground/tileblocks.h"
#include "rastel/ground/tiletriangle.h"
#include "rastel/raster/depthtriangle.h"
#include "rastel/raster/rendertarget.h"
#include "rastel/util/exception/exception.h"

namespace rastel {

namespace {

// Height-blend displacement: from `blendreach` before the far plane a vertex
// moves toward (its height - its blend offset + blendlift), fully 1048 units
// later (blendrate is the float nearest 1 / 1048).
constexpr float blendreach = 2048.0f;
constexpr float blendrate = 0.0009541985f;
constexpr float blendlift = 10.0f;

template <bool displace>
void projectvertices(const rendercontext& context, const float4* position, const uint16_t* blends, int32_t count,
                     float4* screen) {
    const float start = fardistance - blendreach;
    for (int32_t i = 0; i < count; ++i) {
        float4 p = position[i];
        if constexpr (displace) {
            const float depth = float4(transformpoint(context.viewmatrix, p.load())).z;
            float t = (depth - start) * blendrate;
            if (t > 1.0f) t = 1.0f;
            else if (t < 0.0f) t = 0.0f;
            const float u = static_cast<float>(blends[i]);
            p.y = p.y + (((p.y - u) + blendlift) - p.y) * t;
        }
        const __m128 s = screenproject(transformpoint(context.viewprojection, p.load()));
        screen[i].store(_mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 2, 1, 0)));  // x, y, depth, depth
    }
}

// The steps both draws share; false when the tile has nothing to draw.
bool preparetile(complexground& tile, renderstate& state, ground& owner, int32_t x, int32_t z) {
    if (!tile.hastriangles()) return false;
    const rendercontext& context = *state.context;
    const int32_t count = static_cast<int32_t>(tile.vertices.count<16>());
    const float4* position = tile.vertices.as<float4>();
    if (context.heightblendenabled && !tile.blendoffsets.isnull())
        projectvertices<true>(context, position, tile.blendoffsets.as<uint16_t>(), count, state.screenvertices);
    else
        projectvertices<false>(context, position, nullptr, count, state.screenvertices);
    // Room for the shadow square may be asked of Java.
    const boundtarget before = currenttarget();
    owner.buildtileshadowmap(tile, x, z);
    requirestillbound(before, state);
    if (context.heightblendenabled) heightblendcolourvector = colourvector(tile.tilecolour);
    return true;
}

}  // namespace

void complexground::draw(renderstate* state, ground& owner, int32_t x, int32_t z) {
    if (state->context == nullptr) throw new IllegalStateException("No render context");
    // Tiles Java builds stay far below the work area; a larger one draws nothing.
    if (vertices.count<16>() > static_cast<uint32_t>(renderstatevertices)) return;
    try {
        switch (currentbuffers()) {
            case buffers::colourdepth: drawcolourdepth(*state, owner, x, z); break;
            case buffers::depthonly: drawdepthonly(*state, owner, x, z); break;
            default: break;  // every ground filler tests depth
        }
    } catch (const targetchanged&) {
        // Java changed the target in a callback: nothing after it is drawn.
    }
}

void complexground::drawcolourdepth(renderstate& state, ground& owner, int32_t x, int32_t z) {
    if (!preparetile(*this, state, owner, x, z)) return;
    // Height blend ignores point lights and their classes.
    const bool heightblend = state.context->heightblendenabled;
    const bool classified = !heightblend && !lightclasses.isnull();
    arenaview<tiletriangleblocks> blocks(*this);
    tiletriangle triangle{};
    int32_t t = 0, texture = 0, scale = 0;
    const tilesetupfamily& family = state.groundsetups != nullptr ? *state.groundsetups : membertilesetups;
    for (int32_t kind = kindtriplescaled; kind <= kinduntextured; ++kind) {
        const tilemode mode{static_cast<tilekind>(kind), heightblend};
        const tiletrianglemember member = choosetiletriangle(mode);
        const tilesetups& setups = family.of(mode);
        for (int32_t i = 0; i < kindcounts[kind]; ++i, ++t) {
            triangle.index = t;
            triangle.textureposition = texture;
            triangle.scaleposition = scale;
            std::memcpy(triangle.corners, blocks->triples + 3 * t, 3);
            triangle.lightclass = classified ? blocks->lightclasses[t] : lightcrosses;
            if (kind < kinduntextured) triangle.mapping = blocks->mappings[t];
            (this->*member)(state, owner, x, z, triangle, setups);
            texture += textureidsper(kind);
            scale += texturescalesper(kind);
        }
    }
}

void complexground::drawdepthonly(renderstate& state, ground& owner, int32_t x, int32_t z) {
    if (!preparetile(*this, state, owner, x, z)) return;
    const uint8_t* triple = triangles.as<uint8_t>();  // nothing below calls Java
    for (int32_t t = 0, n = shadedtriangles(); t < n; ++t, triple += 3)
        cullanddrawdepthtriangle(state, {triple[0], triple[1], triple[2]});
}

}  // namespace rastel
