// Texture descriptions for the tile builder and the top-down map. A miss
// asks Java, which may throw: the lookup then stops the native.
#pragma once
#include <cstdint>

namespace rastel {

class texturecache;
struct textureinfo;

// The description of texture id, or null (no cache, id -1, or Java did not
// supply it). Raises an exception that leaves Java's own pending when the
// request threw.
textureinfo* groundtextureinfo(texturecache* cache, int16_t id);

}  // namespace rastel
