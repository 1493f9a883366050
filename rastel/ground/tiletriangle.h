// The members of complexground::drawtriangle, and the triangle setups each
// calls: the Gouraud setup of its height-blend mode for an untextured triangle or
// one whose textures are not all there, and the ground setups of its mapping.
// Tests replace entries to capture the records a member hands over.
#pragma once
#include "rastel/ground/complexground.h"
#include "rastel/raster/gouraudtriangle.h"

namespace rastel {

struct tilesetups {
    trianglesetup gouraud[2];          // by fog
    trianglesetup textured[2][2][2];   // by fog, shadow map, translucency
};

// Constant alpha 155 in both halves: translucent ground textures.
constexpr uint32_t translucentgroundalpha = 155u * 0x00010001u;

// The member of complexground::drawtriangle for a kind (0 to 4) and mode,
// from a table built once.
using tiletrianglemember = void (complexground::*)(renderstate&, ground&, int32_t, int32_t, const tiletriangle&);
tiletrianglemember choosetiletriangle(tilekind kind, bool heightblend);

// The setups of member (kind, heightblend); kind 0 to 4.
tilesetups& tilesetupsfor(tilekind kind, bool heightblend);

}  // namespace rastel
