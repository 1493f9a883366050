// Transformed sprite blits: the sprite onto a parallelogram given by three
// corners (top-left, top-right, bottom-left of its full frame), each target
// pixel mapped back by an inverse affine mapping in 20.12 fixed point
// anchored at the centroid; nearest texel, single-pixel arithmetic.
#pragma once
#include <cstddef>

#include "rastel/draw2d/blitrecord.h"

namespace rastel {

struct spanmask;

struct transformrecord {
    float x0, x1, x2;  // the natives receive x0, y0, x1, y1, x2, y2: mind the order
    float y0, y1, y2;
    uint32_t colour;
    const spanmask* mask;  // the masked draws only
    int32_t maskx, masky;
};
static_assert(offsetof(transformrecord, colour) == 24 && offsetof(transformrecord, mask) == 32);

using transformdraw = void (*)(const sprite&, const transformrecord&);

// Colour buffer only. Corners that are not finite, collinear corners, no
// stored pixels, and steps or offsets that 20.12 and 28.4 cannot hold draw
// nothing; reads stay inside the sprite and writes inside the clip.
template <colourop op, blendmode blend>
void blitspritetransformed(const sprite& image, const transformrecord& record);
transformdraw chooseblitspritetransformed(int32_t op, int32_t blend);

// The plain draw limited to the record's span mask at (maskx, masky): mask
// row m meets target row masky + m; the draw ends at the mask's last row.
template <colourop op, blendmode blend>
void blitspritetransformedmasked(const sprite& image, const transformrecord& record);

}  // namespace rastel
