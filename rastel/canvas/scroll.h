// Moving the whole bound buffers by a number of elements.
#pragma once
#include <cstdint>

#include "rastel/raster/rendertarget.h"

namespace rastel {

struct rendercontext;

// Moves each bound buffer of the configuration, taken as one run of
// width * height elements, by width * dy + dx elements; rows wrap into each
// other, elements no source reaches keep their values, clip and viewport
// play no part.
template <buffers bound>
void scrolltarget(rendercontext& context, int32_t dx, int32_t dy);

// Chooses the member by the bound buffers; neither bound: nothing.
void scrollboundbuffers(rendercontext& context, int32_t dx, int32_t dy);

}  // namespace rastel
