// Camera, fog, height blend, sun and point lights of the render context:
// the settings beyond those the context declares as its own methods.
#pragma once
#include <cstdint>

#include "rastel/canvas/rendercontext.h"

namespace rastel {

// Sun colour from 0x??RRGGBB, the direction normalised, the lit and averted
// factors, and the shadow slopes along x and z per unit of height (x 256).
void setsun(rendercontext& context, uint32_t colour, float sunlit, float sunback, float x, float y,
            float z);

// Switches the height blend off and gives fog its colour from before it.
void disableheightblend(rendercontext& context);

// Shadow-map cells become 1 << floor(log2(size)) world units wide.
void setshadowsize(rendercontext& context, int32_t size);

}  // namespace rastel
