// Texture lookups of the model code: through the current context's texture
// cache, which asks Java for what it does not hold.
#pragma once
#include <cstdint>

#include "rastel/canvas/texturecache/textureinfo.h"
#include "rastel/canvas/texturecache/textureslot.h"

namespace rastel {

// The slot (texels and scroll offsets) of a texture id; null for id -1, when
// Java does not supply it, or when there is no current context or it has no
// cache. A Java exception thrown by the callback raises (its frame leaves it
// pending): the operation stops instead of calling Java again over it. The
// callback may run any Java code: take array addresses from their handles
// again afterwards.
textureslot* modeltexture(int16_t id);
// The description of a texture id, null in the same cases.
textureinfo* modeltextureinfo(int16_t id);

}  // namespace rastel
