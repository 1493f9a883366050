#include "rastel/canvas/scroll.h"

#include <cstring>

#include "rastel/canvas/rendercontext.h"

namespace rastel {

namespace {

// One memmove of the elements that a source reaches: its overlap rule is
// the element-by-element move's, in either direction. Cached stores, since
// the next draw reads the frame at once.
void scrollrun(uint32_t* elements, int64_t count, int64_t distance) {
    if (distance < 0) std::memmove(elements, elements - distance, size_t(count + distance) * 4);
    else std::memmove(elements + distance, elements, size_t(count - distance) * 4);
}

}  // namespace

template <buffers bound>
void scrolltarget(rendercontext& context, int32_t dx, int32_t dy) {
    const int64_t count = int64_t(context.width) * context.height;
    const int64_t distance = int64_t(context.width) * dy + dx;  // 64 bits: no wrap
    // A move of a whole run or more reaches no element.
    if (distance == 0 || distance >= count || -distance >= count) return;
    if constexpr (bound == buffers::colourdepth || bound == buffers::colouronly)
        scrollrun(context.colourbuffer, count, distance);
    if constexpr (bound == buffers::colourdepth || bound == buffers::depthonly)
        scrollrun(reinterpret_cast<uint32_t*>(context.depthbuffer), count, distance);
}

template void scrolltarget<buffers::colourdepth>(rendercontext&, int32_t, int32_t);
template void scrolltarget<buffers::colouronly>(rendercontext&, int32_t, int32_t);
template void scrolltarget<buffers::depthonly>(rendercontext&, int32_t, int32_t);

void scrollboundbuffers(rendercontext& context, int32_t dx, int32_t dy) {
    const bool colour = context.colourbuffer != nullptr, depth = context.depthbuffer != nullptr;
    if (colour && depth) scrolltarget<buffers::colourdepth>(context, dx, dy);
    else if (colour) scrolltarget<buffers::colouronly>(context, dx, dy);
    else if (depth) scrolltarget<buffers::depthonly>(context, dx, dy);
}

}  // namespace rastel
