/*
 * Copies rectangles of 32-bit words between a render context's colour and depth buffers and a
 * sprite or depth target. copyrect and copyrectpair copy row by row through copywords, with
 * ordinary stores when the total moved is at most 1 MiB, and with streaming stores followed by a
 * fence above that. copyfromtarget and copytotarget share checkcopy, which works out which buffers
 * the flags and the context leave in play, throws for a missing object or an out-of-range
 * rectangle, and reports which buffers move. Each direction then passes those buffers and their
 * strides in its own order. Depth floats travel as raw bits.
 */
#include "rastel/draw2d/rectcopy.h"

#include "rastel/canvas/depthtarget.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/sprite.h"
#include "rastel/canvas/streamstore.h"
#include "rastel/util/exception/exception.h"

namespace rastel {

namespace {

// Copies moving up to this many bytes in all take ordinary stores: they fit
// in a core's inner caches, where streaming stores would send them round
// memory and be slower than plain copies. Larger ones stream.
constexpr int64_t cachedcopybytes = int64_t(1) << 20;

// r is 64-bit, so (dsty + r) × stride is computed in 64 bits and the offset of a large buffer does
// not overflow.
template <bool streaming>
void copyrectwith(const uint32_t* source, uint32_t* destination, int32_t sourcestride, int32_t destinationstride,
                  int32_t srcx, int32_t srcy, int32_t dstx, int32_t dsty, int32_t width, int32_t height) {
    for (int64_t r = 0; r < height; ++r)
        copywords<streaming>(destination + (dsty + r) * destinationstride + dstx,
                             source + (srcy + r) * sourcestride + srcx, width);
}

// Both buffers of a pair share one offset per row, so the two sources step by the same stride, and
// so do the two destinations.
template <bool streaming>
void copyrectpairwith(const uint32_t* sourcea, const uint32_t* sourceb, uint32_t* destinationa,
                      uint32_t* destinationb, int32_t sourcestride, int32_t destinationstride, int32_t srcx,
                      int32_t srcy, int32_t dstx, int32_t dsty, int32_t width, int32_t height) {
    for (int64_t r = 0; r < height; ++r) {
        const int64_t from = (srcy + r) * sourcestride + srcx, to = (dsty + r) * destinationstride + dstx;
        copywords<streaming>(destinationa + to, sourcea + from, width);
        copywords<streaming>(destinationb + to, sourceb + from, width);
    }
}

// The bytes moved over all buffers decide. One 512 × 512 copy is exactly 1 MiB and uses ordinary
// stores, while a pair of that size moves 2 MiB and streams.
bool streams(int64_t buffers, int32_t width, int32_t height) {
    return buffers * 4 * width * height > cachedcopybytes;
}

}  // namespace

void copyrect(const uint32_t* source, uint32_t* destination, int32_t sourcestride, int32_t destinationstride,
              int32_t srcx, int32_t srcy, int32_t dstx, int32_t dsty, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return;
    if (!streams(1, width, height))
        return copyrectwith<false>(source, destination, sourcestride, destinationstride, srcx, srcy, dstx, dsty,
                                   width, height);
    copyrectwith<true>(source, destination, sourcestride, destinationstride, srcx, srcy, dstx, dsty, width, height);
    // Streaming stores are weakly ordered; the fence puts them ahead of every store that follows
    // the copy.
    _mm_sfence();
}

void copyrectpair(const uint32_t* sourcea, const uint32_t* sourceb, uint32_t* destinationa, uint32_t* destinationb,
                  int32_t sourcestride, int32_t destinationstride, int32_t srcx, int32_t srcy, int32_t dstx,
                  int32_t dsty, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return;
    if (!streams(2, width, height))
        return copyrectpairwith<false>(sourcea, sourceb, destinationa, destinationb, sourcestride,
                                       destinationstride, srcx, srcy, dstx, dsty, width, height);
    copyrectpairwith<true>(sourcea, sourceb, destinationa, destinationb, sourcestride, destinationstride, srcx,
                           srcy, dstx, dsty, width, height);
    _mm_sfence();
}

namespace {

// Which buffers a copy moves once its checks have passed.
enum class copykind { none, colour, depth, both };

void requireinside(int64_t x, int64_t y, int64_t width, int64_t height, int64_t boxwidth, int64_t boxheight,
                   const char* what) {
    if (x < 0 || y < 0 || x + width > boxwidth || y + height > boxheight) throw new IllegalArgumentException(what);
}

// The checks both directions share: (tx, ty) is the corner in the target,
// (ox, oy) the corner in the sprite or depth target.
copykind checkcopy(const rendercontext* context, const sprite* colour, const depthtarget* depth, int32_t tx,
                   int32_t ty, int32_t ox, int32_t oy, int32_t width, int32_t height, bool colourflag,
                   bool depthflag) {
    // With both flags off nothing is checked at all, not even a null context.
    if (!colourflag && !depthflag) return copykind::none;
    if (context == nullptr) throw new NullPointerException();
    // A flag whose buffer the context lacks is dropped first, so a null sprite or depth target is
    // accepted for a buffer the context does not have.
    colourflag = colourflag && context->colourbuffer != nullptr;
    depthflag = depthflag && context->depthbuffer != nullptr;
    if ((colourflag && colour == nullptr) || (depthflag && depth == nullptr)) throw new NullPointerException();
    // Non-positive sizes return only after the null checks, so a null object is still reported for
    // an empty rectangle.
    if ((!colourflag && !depthflag) || width <= 0 || height <= 0) return copykind::none;
    requireinside(tx, ty, width, height, context->width, context->height, "rectangle outside the target");
    if (colourflag) requireinside(ox, oy, width, height, colour->width, colour->height, "rectangle outside the sprite");
    if (colourflag && depthflag) {
        // Stepped by the sprite's width: the last word must still lie in the depth target.
        const int64_t end = (int64_t(oy) + height - 1) * colour->width + ox + width;
        // Example: sprite width 100, corner (10, 2), size 20 × 3 gives end 4 × 100 + 10 + 20 =
        // 430. That is past the 400 words of a 20 × 20 depth target, so it throws; the depth
        // target's own width is not consulted.
        if (end > int64_t(depth->width) * depth->height)
            throw new IllegalArgumentException("rectangle outside the depth target");
        return copykind::both;
    }
    if (depthflag)
        requireinside(ox, oy, width, height, depth->width, depth->height, "rectangle outside the depth target");
    return colourflag ? copykind::colour : copykind::depth;
}

// Depth floats are copied as their raw 32-bit patterns.
uint32_t* words(float* depths) { return reinterpret_cast<uint32_t*>(depths); }

}  // namespace

void copyfromtarget(rendercontext* context, sprite* colour, depthtarget* depth, int32_t srcx, int32_t srcy,
                    int32_t width, int32_t height, int32_t dstx, int32_t dsty, bool colourflag, bool depthflag) {
    // From the target: its corner (srcx, srcy) is checked against the context, and (dstx, dsty)
    // against the sprite or depth target.
    switch (checkcopy(context, colour, depth, srcx, srcy, dstx, dsty, width, height, colourflag, depthflag)) {
    case copykind::none: return;
    case copykind::colour:
        return copyrect(context->colourbuffer, colour->pixels, context->width, colour->width, srcx, srcy, dstx, dsty,
                        width, height);
    case copykind::depth:
        return copyrect(words(context->depthbuffer), words(depth->data), context->width, depth->width, srcx, srcy,
                        dstx, dsty, width, height);
    case copykind::both:
        // The context's width steps both of its buffers, and the sprite's width steps both the
        // sprite and the depth target, matching the check in checkcopy.
        return copyrectpair(context->colourbuffer, words(context->depthbuffer), colour->pixels, words(depth->data),
                            context->width, colour->width, srcx, srcy, dstx, dsty, width, height);
    }
}

void copytotarget(rendercontext* context, sprite* colour, depthtarget* depth, int32_t srcx, int32_t srcy,
                  int32_t width, int32_t height, int32_t dstx, int32_t dsty, bool colourflag, bool depthflag) {
    // To the target: the corners swap roles, so (dstx, dsty) is checked against the context and
    // the context's width becomes the destination stride.
    switch (checkcopy(context, colour, depth, dstx, dsty, srcx, srcy, width, height, colourflag, depthflag)) {
    case copykind::none: return;
    case copykind::colour:
        return copyrect(colour->pixels, context->colourbuffer, colour->width, context->width, srcx, srcy, dstx, dsty,
                        width, height);
    case copykind::depth:
        return copyrect(words(depth->data), words(context->depthbuffer), depth->width, context->width, srcx, srcy,
                        dstx, dsty, width, height);
    case copykind::both:
        return copyrectpair(colour->pixels, words(depth->data), context->colourbuffer, words(context->depthbuffer),
                            colour->width, context->width, srcx, srcy, dstx, dsty, width, height);
    }
}

}  // namespace rastel
