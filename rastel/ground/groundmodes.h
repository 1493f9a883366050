// Mode parameters of the ground's textured triangles and span fillers.
#pragma once
#include "rastel/raster/modes.h"

namespace rastel {

// How a ground triangle maps its textures: one texture or three blended by
// per-vertex weights, each at the mapping coordinate as it is or scaled and
// offset per texture.
enum class mapping { single, triple, singlescaled, triplescaled };

// Every ground filler tests depth; all but the translucent one-texture
// unscaled ones write it, so a later triangle behind those is still drawn.
constexpr depthmode groundspandepth(mapping map, alphamode alpha) {
    return map == mapping::single && alpha == alphamode::constalpha ? depthmode::depthtest : depthmode::depthwrite;
}

}  // namespace rastel
