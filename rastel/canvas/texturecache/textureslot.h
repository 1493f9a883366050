// One loaded texture of the texture cache: its description, its scroll
// offsets and where its texels lie in the cache's store.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rastel/canvas/texturecache/textureinfo.h"

namespace rastel {

// A texture is 128 x 128 texels; texel (u, v) of a slot lies at
// texels[v * texturerowpitch + u]: rows are 256 texels wide, two textures
// side by side (even slots left, odd slots right).
constexpr int texturesize = 128;
constexpr int texturerowpitch = 256;

struct alignas(16) textureslot {
    textureinfo info;
    // Current offsets in all four lanes; the model face loops add them to
    // the u and v of every corner of a face with this texture.
    alignas(16) float uscroll[4];
    alignas(16) float vscroll[4];
    uint8_t queued;    // 1 while the slot waits in the animation queue
    uint32_t* texels;  // first texel in the store; fixed for the cache's life

    void reset() {
        for (int lane = 0; lane < 4; ++lane) uscroll[lane] = vscroll[lane] = 0.0f;
        queued = 0;
        texels = nullptr;
    }

    const uint32_t* row(int v) const { return texels + v * texturerowpitch; }
};

static_assert(offsetof(textureslot, uscroll) == 32);
static_assert(offsetof(textureslot, vscroll) == 48);
static_assert(offsetof(textureslot, queued) == 64);
static_assert(offsetof(textureslot, texels) == 72);
static_assert(sizeof(textureslot) == 80);

}  // namespace rastel
