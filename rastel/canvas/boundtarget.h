// The render target a draw was chosen for. Some draws call Java in the
// middle (texture requests, the pool's request for room), and Java may then
// unbind, destroy or resize the target, bind another one, or make another
// context current. Such a draw takes the target before its first callback
// and compares it after each one: once it changed, the draw stops, writes
// nothing more and returns normally.
#pragma once
#include <cstdint>

#include "rastel/canvas/rendercontext.h"
#include "rastel/raster/rendertarget.h"

namespace rastel {

struct boundtarget {
    const rendercontext* context;
    const uint32_t* colour;
    const float* depth;
    int32_t stride, height;

    bool operator==(const boundtarget&) const = default;
};

// The current context and the buffers bound now.
inline boundtarget currenttarget() {
    return {currentcontext, currentcolourbuffer, currentdepthbuffer, currentstride,
            currentcontext != nullptr ? currentcontext->height : 0};
}

inline bool stillbound(const boundtarget& drawnfor) { return currenttarget() == drawnfor; }

// Thrown from inside a draw's loops when the target changed; the draw's entry
// catches it and returns.
struct targetchanged {};

inline void requirestillbound(const boundtarget& drawnfor) {
    if (!stillbound(drawnfor)) throw targetchanged{};
}

// The same for a draw that reads the settings of its render state's context,
// which need not be the current one: Java may destroy that context in a
// callback, which leaves the state without one.
template <class drawstate>
void requirestillbound(const boundtarget& drawnfor, const drawstate& state) {
    requirestillbound(drawnfor);
    if (state.context == nullptr) throw targetchanged{};
}

}  // namespace rastel
