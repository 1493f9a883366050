// Billboards: camera-facing sprites anchored on faces, placed and drawn by
// every face loop after its faces. The draw blits the billboard's 128 x 128
// texture scaled to its projected size, depth-tested in the loops that have a
// depth buffer and never writing depth.
#pragma once
#include <cstdint>

#include "rastel/draw2d/blitrecord.h"
#include "rastel/model/model.h"
#include "rastel/raster/modes.h"

namespace rastel {

struct rendercontext;

// The blits one kind of billboard draw calls: bound[colourop][blend] while
// the context has a colour buffer, unbound otherwise (null: nothing). A face
// loop gets its table with its setups, so a test can hand it recorders.
struct billboardblits {
    spritedraw bound[5][3];
    spritedraw unbound;
};

// The renderer's own: [0] depth-tested, [1] plain.
extern const billboardblits memberbillboardblits[2];

// The table of the face loops over b: the colour-and-depth and the
// depth-only loops test depth, the colour-only ones do not.
constexpr const billboardblits* billboardblitsfor(buffers b) {
    return &memberbillboardblits[b == buffers::colouronly ? 1 : 0];
}

// Step one billboard's screen record from its definition: false when its
// centre fails the cull box (the record then keeps its earlier values).
// transform and modelview (transform x view) are 16 floats, 16-byte aligned.
bool placebillboard(const model& m, const billboard& definition, billboardscreen& screen, const float* transform,
                    const float* modelview, const rendercontext& context);

// Looks the texture up (which may call Java), blits it through the member of
// blits and marks the model translucent for a texture with per-texel alpha.
// Takes copies: the lookup may move the model's arrays.
void drawbillboard(model& m, billboard definition, billboardscreen screen, const billboardblits& blits);

// The billboard section of a face loop: every billboard in definition order,
// count and addresses taken again before each one.
void drawbillboards(model& m, const float* transform, const billboardblits& blits);

}  // namespace rastel
