#include "rastel/canvas/scroll.h"

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/streamstore.h"

namespace rastel {

namespace {

void scrollrun(uint32_t* elements, int64_t count, int64_t distance) {
    if (distance < 0) streammovedown(elements, count + distance, -distance);
    else streammoveup(elements, count - distance, distance);
}

}  // namespace

template <bufferconfig buffers>
void scrolltarget(rendercontext& context, int32_t dx, int32_t dy) {
    const int64_t count = int64_t(context.width) * context.height;
    const int64_t distance = int64_t(context.width) * dy + dx;  // 64 bits: no wrap
    // A move of a whole run or more reaches no element.
    if (distance == 0 || distance >= count || -distance >= count) return;
    if constexpr (buffers == bufferconfig::colourdepth || buffers == bufferconfig::colouronly)
        scrollrun(context.colourbuffer, count, distance);
    if constexpr (buffers == bufferconfig::colourdepth || buffers == bufferconfig::depthonly)
        scrollrun(reinterpret_cast<uint32_t*>(context.depthbuffer), count, distance);
    _mm_sfence();
}

template void scrolltarget<bufferconfig::colourdepth>(rendercontext&, int32_t, int32_t);
template void scrolltarget<bufferconfig::colouronly>(rendercontext&, int32_t, int32_t);
template void scrolltarget<bufferconfig::depthonly>(rendercontext&, int32_t, int32_t);

void scrollboundbuffers(rendercontext& context, int32_t dx, int32_t dy) {
    const bool colour = context.colourbuffer != nullptr, depth = context.depthbuffer != nullptr;
    if (colour && depth) scrolltarget<bufferconfig::colourdepth>(context, dx, dy);
    else if (colour) scrolltarget<bufferconfig::colouronly>(context, dx, dy);
    else if (depth) scrolltarget<bufferconfig::depthonly>(context, dx, dy);
}

}  // namespace rastel
