// Scaled sprite blits: the sprite's full frame mapped onto the record's
// rectangle (x, y, width, height) with nearest samples taken by truncating
// single-precision positions, in every pair of colour operation and blend,
// with or without a depth test against one depth z for the whole sprite.
// Used by ga's natives, the models' billboards and the point sprites.
#pragma once
#include "rastel/draw2d/blitrecord.h"

namespace rastel {

// Colour buffer only; nothing outside the clip rectangle is written, the
// sprite is only read, and a size or frame of 0 or less draws nothing.
template <colourop op, blendmode blend>
void blitspritescaled(const sprite& image, const blitrecord& record);
// The same walk with a depth test (z <= stored; a group whose four lanes
// all fail reads no source); the depth buffer is never written.
template <colourop op, blendmode blend>
void blitspritescaleddepth(const sprite& image, const blitrecord& record);
// Chosen when a depth buffer is bound without a colour buffer: draws nothing.
void blitspritescalednull(const sprite& image, const blitrecord& record);

// The members for Java's codes (the same codes as the unscaled blits), null
// when a code is out of range.
spritedraw chooseblitspritescaled(int32_t op, int32_t blend);
spritedraw chooseblitspritescaleddepth(int32_t op, int32_t blend);

}  // namespace rastel
