// Textures and their descriptions for the tile builder, the top-down map
// and the 3D tile draw. A miss asks Java, which may throw: the lookup then
// stops the native.
#pragma once
#include <cstdint>

namespace rastel {

class texturecache;
struct textureinfo;
struct textureslot;

// The description of texture id, or null (no cache, id -1, or Java did not
// supply it). Raises an exception that leaves Java's own pending when the
// request threw.
textureinfo* groundtextureinfo(texturecache* cache, int16_t id);
// Texture types that blend at constant alpha on a ground with flag 0x08.
inline bool translucentgroundtype(uint8_t type) { return type == 4 || type == 8 || type == 9; }

// The slot of texture id with its texels, or null (id -1, Java did not
// supply it, or the cache holds no texels). Raises as groundtextureinfo.
const textureslot* groundtexture(texturecache& cache, int16_t id);

}  // namespace rastel
