// The face loops of the model draw: one template over point lights, fog,
// height blend and bound buffers (sixteen colour members and two depth-only
// ones), chosen once per model. A loop projects the model's vertices into the
// render state's screenvertices, walks the faces (opaque ones first and the
// translucent ones in a second pass when the model has any), drops those
// that cannot be seen, lights their corners and hands each one to exactly
// one triangle setup of its member's table. Then it draws the billboards.
#pragma once
#include <array>
#include <cstdint>

#include "rastel/raster/gouraudtriangle.h"
#include "rastel/raster/membertable.h"
#include "rastel/raster/modes.h"

namespace rastel {

struct model;
struct renderstate;

// The modes that pick a member; the depth-only members ignore point lights
// and fog (buffers::none draws nothing and is never chosen).
struct faceloopmode {
    bool pointlights, fog, heightblend;
    buffers b;
    using word = modeword<faceloopmode, modefield<&faceloopmode::pointlights, 2>, modefield<&faceloopmode::fog, 2>,
                          modefield<&faceloopmode::heightblend, 2>, modefield<&faceloopmode::b, 3>>;
};

// The setups one member calls: untextured by alpha (opaque, constant
// alpha), textured by texel kind and addressing (wrap, clamp), and the depth
// triangle of the depth-only members.
struct facesetups {
    trianglesetup gouraud[2];
    trianglesetup textured[5][2];
    trianglesetup depth;
};

// The setups of every member, by mode word. The model draw hands a loop the
// entry of its member, from the render state's family when it has one (a
// test's or benchmark's capture) and from memberfacesetups otherwise.
struct facesetupfamily {
    std::array<facesetups, faceloopmode::word::count> members;
    const facesetups& of(const faceloopmode& m) const { return members[faceloopmode::word::encode(m)]; }
};

// The renderer's own: the Gouraud, textured and depth triangle members of
// each loop member's modes.
extern const facesetupfamily memberfacesetups;

// transform: the model's 16 floats (rows, 16-byte aligned). Called by the
// model draw once it has culled the model, made sure of its face colours and
// normals and moved the point lights into model space.
template <bool pointlights, bool fog, bool heightblend, buffers b>
void drawfaces(model& m, renderstate& state, const float* transform, const facesetups& setups);

using faceloop = void (*)(model&, renderstate&, const float*, const facesetups&);

faceloop choosefaceloop(const faceloopmode& mode);

}  // namespace rastel
