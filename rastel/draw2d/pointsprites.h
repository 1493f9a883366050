// Point sprites of the render state: world points projected through the
// camera of the state's context, culled against the viewport's box, and
// drawn as squares of a texture (scaled, modulated by the point's colour,
// alpha-blended) or, for texture id -1, as filled circles. Depth is tested
// where a depth buffer is bound and never written.
#pragma once
#include <cstdint>

#include "rastel/raster/rendertarget.h"

namespace rastel {

struct renderstate;

// Point i: position positions[3i .. 3i + 2] in 1/4096 world units, colour
// 0xAARRGGBB, size (world extent × 2048) and 16-bit texture id. The arrays
// hold count points each.
struct pointbatch {
    const int32_t* positions;
    const int32_t* colours;
    const int32_t* sizes;
    const int16_t* ids;
    int32_t count;
};

// One member per buffer configuration, differing in the sprite blit only
// (depth-tested, colour only, or none). The state's context must be set.
// A texture fetch runs Java, which may destroy that context or bind another
// target: the draw stops once the context is gone or the bound buffers no
// longer match the member.
template <buffers bound>
void drawpointsprites(renderstate& state, const pointbatch& points);

// The member for the buffers bound now; nothing when none is.
void drawpointsprites(renderstate& state, const pointbatch& points);

}  // namespace rastel
