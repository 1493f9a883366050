// Raw copies of rectangles between a context's bound target and a sprite
// and/or a depth target: 32-bit words moved unchanged, with streaming stores
// once a copy outgrows the caches, colour and depth in one pass when both are
// asked for.
#pragma once
#include <cstdint>

namespace rastel {

struct rendercontext;
struct sprite;
struct depthtarget;

// Row r: width words from source word (srcy + r) * sourcestride + srcx to
// destination word (dsty + r) * destinationstride + dstx. Nothing for a width
// or height of 0 or less; the caller keeps the rectangle inside both buffers.
void copyrect(const uint32_t* source, uint32_t* destination, int32_t sourcestride, int32_t destinationstride,
              int32_t srcx, int32_t srcy, int32_t dstx, int32_t dsty, int32_t width, int32_t height);
// The same rectangle from A to A and from B to B, row by row in one pass;
// both sources share one stride, both destinations another.
void copyrectpair(const uint32_t* sourcea, const uint32_t* sourceb, uint32_t* destinationa, uint32_t* destinationb,
                  int32_t sourcestride, int32_t destinationstride, int32_t srcx, int32_t srcy, int32_t dstx,
                  int32_t dsty, int32_t width, int32_t height);

// Target -> sprite (colour) and/or depth target (depth), corners (srcx, srcy)
// in the target and (dstx, dsty) in the sprite or depth target. A flag whose
// buffer the target lacks is cleared. The sprite's width is its stride; the
// depth target is stepped by the sprite's width in a combined copy and by its
// own width alone. Raises NullPointerException for a missing object that a
// surviving flag needs (the context whenever a flag is set), and
// IllegalArgumentException, copying nothing, for a rectangle that leaves any
// buffer it touches. A width or height of 0 or less copies nothing.
void copyfromtarget(rendercontext* context, sprite* colour, depthtarget* depth, int32_t srcx, int32_t srcy,
                    int32_t width, int32_t height, int32_t dstx, int32_t dsty, bool colourflag, bool depthflag);
// The mirror image: sprite and/or depth target -> target, corners (srcx,
// srcy) in the sprite or depth target and (dstx, dsty) in the target.
void copytotarget(rendercontext* context, sprite* colour, depthtarget* depth, int32_t srcx, int32_t srcy,
                  int32_t width, int32_t height, int32_t dstx, int32_t dsty, bool colourflag, bool depthflag);

}  // namespace rastel
