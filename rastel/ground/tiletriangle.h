// The members of complexground::drawtriangle, and the triangle setups each
// calls: the Gouraud setup of its height-blend mode for an untextured triangle or
// one whose textures are not all there, and the ground setups of its mapping.
#pragma once
#include <array>

#include "rastel/ground/complexground.h"
#include "rastel/raster/gouraudtriangle.h"
#include "rastel/raster/membertable.h"

namespace rastel {

// The modes that pick a member; kind 0 to 4.
struct tilemode {
    tilekind kind;
    bool heightblend;
    using word = modeword<tilemode, modefield<&tilemode::kind, kindmaponly>, modefield<&tilemode::heightblend, 2>>;
};

struct tilesetups {
    trianglesetup gouraud[2];          // by fog
    trianglesetup textured[2][2][2];   // by fog, shadow map, translucency
};

// The setups of every member, by mode word. The tile draw hands a member
// the entry of its modes, from the render state's family when it has one (a
// test's or benchmark's capture) and from membertilesetups otherwise.
struct tilesetupfamily {
    std::array<tilesetups, tilemode::word::count> members;
    const tilesetups& of(const tilemode& m) const { return members[tilemode::word::encode(m)]; }
};

// The renderer's own: the Gouraud and ground triangle members of each
// member's modes.
extern const tilesetupfamily membertilesetups;

// Constant alpha 155 in both halves: translucent ground textures.
constexpr uint32_t translucentgroundalpha = 155u * 0x00010001u;

// The member of complexground::drawtriangle for a kind (0 to 4) and mode,
// from a table built once.
using tiletrianglemember = void (complexground::*)(renderstate&, ground&, int32_t, int32_t, const tiletriangle&,
                                                   const tilesetups&);
tiletrianglemember choosetiletriangle(const tilemode& mode);

}  // namespace rastel
