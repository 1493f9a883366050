/*
 * Keeps a context's clip rectangle as left, top, right and bottom edges: setclip clamps them to
 * the target's size, intersectclip only narrows them.
 */
#include "rastel/canvas/rendercontext.h"

#include <algorithm>

namespace rastel {

void rendercontext::setclip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Only the target's edges limit it: left beyond right leaves it empty.
    clipleft = std::max(left, 0);
    cliptop = std::max(top, 0);
    clipright = std::min(right, width);
    clipbottom = std::min(bottom, height);
}

void rendercontext::intersectclip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    clipleft = std::max(left, clipleft);
    cliptop = std::max(top, cliptop);
    // For example, a clip of 0..100 intersected with 50..200 gives 50..100.
    clipright = std::min(right, clipright);
    clipbottom = std::min(bottom, clipbottom);
}

void rendercontext::getclip(int32_t destination[4]) const {
    destination[0] = clipleft;
    destination[1] = cliptop;
    destination[2] = clipright;
    destination[3] = clipbottom;
}

}  // namespace rastel
