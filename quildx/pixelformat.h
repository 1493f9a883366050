// Bytes per pixel of the Direct3D formats the binding knows.
#pragma once
#include <cstdint>

#include "platform/d3d9/d3d9.h"

namespace quildx {

// 0 for a format whose pixel size the binding does not know (block-compressed
// and vendor formats among them).
uint32_t bytesperpixel(d3d9::D3DFORMAT format);

}  // namespace quildx
