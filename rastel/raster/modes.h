// Mode parameters of the drawing families. Each family is one template over
// them; a table of its instantiations, indexed by the packed mode word, picks
// the member once per primitive.
#pragma once
#include <cstdint>

#include "rastel/raster/buffers.h"

namespace rastel {

// A setup draws into buffers::colourdepth, colouronly or depthonly.
// How a span filler treats depth: test and write, test only, neither.
enum class depthmode { depthwrite, depthtest, colouronly };
// Untextured colour: written unchanged, or blended by a constant weight.
enum class alphamode { opaque, constalpha };
// Textured colour, by the texture's kind and the face's translucency.
enum class texel { opaque, colourkey, texelalpha, constalpha, colourkeyconstalpha };
// Texture coordinates taken modulo 128, or clamped to 0..127.
enum class addressing { wrap, clamp };

// What a texture description's kind says about the texels; the textured
// setups' texel kind follows from it and the face's translucency.
enum texturekind : int32_t {
    textureopaque = 0,
    texturecolourkey = 1,   // texel value 0 is transparent
    texturetexelalpha = 2,  // per-texel alpha; any other value draws as opaque
};

}  // namespace rastel
