// The viewport of the 3D path and the cull box derived from it.
#pragma once
#include "rastel/raster/rendertarget.h"

namespace rastel {

// Stores the viewport, its scale and offset (single precision), then the
// cull box. Nothing here limits it to the target.
void setviewport(const viewportrecord& next);
// Packs the cull box lanes from the stored viewport.
void setcullbox();
// The rectangle x, y, width, height limited to (0, 0, targetwidth,
// targetheight), sums in 64 bits; the depth range is kept.
viewportrecord clampviewport(viewportrecord requested, int32_t targetwidth, int32_t targetheight);

}  // namespace rastel
