// The face loops of the model draw: one template over point lights, fog,
// height blend and bound buffers (sixteen colour members and two depth-only
// ones), chosen once per model. A loop projects the model's vertices into the
// render state's screenvertices, walks the faces (opaque ones first and the
// translucent ones in a second pass when the model has any), drops those
// that cannot be seen, lights their corners and hands each one to exactly
// one triangle setup of its member's table. Then it draws the billboards.
#pragma once
#include <cstdint>

#include "rastel/raster/depthtriangle.h"
#include "rastel/raster/gouraudtriangle.h"
#include "rastel/raster/texturedtriangle.h"
#include "rastel/raster/modes.h"

namespace rastel {

struct model;
struct renderstate;

// The setups one member calls: untextured by alpha (opaque, constant
// alpha), textured by texel kind and addressing (wrap, clamp), and the depth
// triangle of the depth-only members. Tests replace entries to capture the
// records a loop hands over.
struct facesetups {
    trianglesetup gouraud[2];
    trianglesetup textured[5][2];
    trianglesetup depth;
};

template <bool pointlights, bool fog, bool heightblend, buffers b>
facesetups makefacesetups() {
    facesetups s{};
    if constexpr (b == buffers::depthonly) {
        s.depth = &drawdepthtriangle;
    } else {
        s.gouraud[0] = choosegouraudtriangle(fog, heightblend, b, alphamode::opaque);
        s.gouraud[1] = choosegouraudtriangle(fog, heightblend, b, alphamode::constalpha);
        for (int kind = 0; kind < 5; ++kind)
            for (int address = 0; address < 2; ++address)
                s.textured[kind][address] = choosetexturedtriangle(fog, heightblend, b, static_cast<texel>(kind),
                                                                   static_cast<addressing>(address));
    }
    return s;
}

template <bool pointlights, bool fog, bool heightblend, buffers b>
inline facesetups memberfacesetups = makefacesetups<pointlights, fog, heightblend, b>();

// transform: the model's 16 floats (rows, 16-byte aligned). Called by the
// model draw once it has culled the model, made sure of its face colours and
// normals and moved the point lights into model space.
template <bool pointlights, bool fog, bool heightblend, buffers b>
void drawfaces(model& m, renderstate& state, const float* transform);

using faceloop = void (*)(model&, renderstate&, const float*);

// b depthonly ignores pointlights and fog.
faceloop choosefaceloop(bool pointlights, bool fog, bool heightblend, buffers b);

// The member tables of every loop, for tests: index by the same modes.
facesetups& facesetupsfor(bool pointlights, bool fog, bool heightblend, buffers b);

}  // namespace rastel
