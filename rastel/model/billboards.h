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
// the context has a colour buffer, unbound otherwise (null: nothing). Tests
// replace entries to see which routine a billboard reached.
struct billboardblits {
    spritedraw bound[5][3];
    spritedraw unbound;
};

// b is colourdepth (the colour-and-depth and the depth-only face loops) or
// colouronly.
template <buffers b>
billboardblits& memberbillboardblits();

// Step one billboard's screen record from its definition: false when its
// centre fails the cull box (the record then keeps its earlier values).
// transform and modelview (transform x view) are 16 floats, 16-byte aligned.
bool placebillboard(const model& m, const billboard& definition, billboardscreen& screen, const float* transform,
                    const float* modelview, const rendercontext& context);

// Looks the texture up (which may call Java), blits it through the member of
// b's table and marks the model translucent for a texture with per-texel
// alpha. Takes copies: the lookup may move the model's arrays.
template <buffers b>
void drawbillboard(model& m, billboard definition, billboardscreen screen);

// The billboard section of a face loop: every billboard in definition order,
// count and addresses taken again before each one.
template <buffers b>
void drawbillboards(model& m, const float* transform);

}  // namespace rastel
