// Unscaled sprite blits into the current render target, clipped to the
// context's clip rectangle, and the tiled draws built on them. One routine
// per pair of codes; the tables pick it once per call.
#pragma once
#include "rastel/draw2d/blitrecord.h"

namespace rastel {

struct spanmask;

// Draws the stored pixels at (x + offsetx, y + offsety); reads x, y and
// colour of the record. Colour buffer only.
template <colourop op, blendmode blend>
void blitsprite(const sprite& image, const blitrecord& record);
// The member chosen when no colour buffer is bound: draws nothing.
void blitspritenull(const sprite& image, const blitrecord& record);
// blitsprite's member for Java's codes, null when a code is out of range.
spritedraw chooseblitsprite(int32_t op, int32_t blend);

// Copies of the sprite at the spacing of its full frame over the record's
// rectangle (x, y, width, height), which narrows the clip on the right and at
// the bottom for the call. The clip is written back afterwards, clamped to the
// target. A full frame of 0 or less draws nothing.
template <colourop op, blendmode blend>
void tilesprite(const sprite& image, const blitrecord& record);
spritedraw choosetilesprite(int32_t op, int32_t blend);

// The plain alpha-blended blit limited to a span mask at (maskx, masky): the
// clip rectangle cut to the mask's rectangle, and each row to its span.
struct maskedblitrecord {
    blitrecord blit;  // x and y read
    const spanmask* mask;
    int32_t maskx, masky;
};
template <colourop op, blendmode blend>
void blitspritemasked(const sprite& image, const maskedblitrecord& record);

}  // namespace rastel
