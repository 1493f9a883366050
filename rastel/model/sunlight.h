// The sun term of a model's face corner, through the render context's sun.
#pragma once
#include <cstdint>

#include "rastel/canvas/rendercontext.h"
#include "rastel/raster/vertexprep.h"

namespace rastel {

// factor is 768 or 512 divided by the model's contrast (see sunlitcolour).
inline uint32_t vertexlight(const rendercontext& context, const float4& normal, uint32_t colour, float factor) {
    return sunlitcolour(context.sun(), normal, colour, factor);
}

}  // namespace rastel
