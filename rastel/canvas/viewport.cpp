/*
 * Keeps the global viewport and what is derived from it: the scale and offset that screenproject
 * applies, and the 16-bit cull box. clampviewport trims a requested rectangle to the target, and
 * resetviewport covers the context's whole size with the current depth range.
 */
#include "rastel/canvas/viewport.h"

#include <algorithm>

#include "rastel/canvas/rendercontext.h"

namespace rastel {

void setviewport(const viewportrecord& next) {
    viewport = next;
    const float hw = float(next.width) * 0.5f;
    const float hh = float(next.height) * 0.5f;
    const float hd = (next.maxdepth - next.mindepth) * 0.5f;
    // With x 0 and width 640, scale 320 and offset 320 map -1..1 to 0..640; a depth range of 0..1
    // maps from -1..1 the same way.
    viewportscale = float4(hw, hh, hd, 1.0f);
    viewportoffset = float4(float(next.x) + hw, float(next.y) + hh, hd + next.mindepth, 0.0f);
    setcullbox();
}

void setcullbox() {
    // Truncation toward zero by the processor's conversion (0x80000000 when
    // out of range); every lane keeps the low 16 bits of its integer.
    const int32_t maxz = _mm_cvttss_si32(_mm_set_ss(viewport.maxdepth * 32767.0f));
    const int32_t minz = _mm_cvttss_si32(_mm_set_ss(viewport.mindepth * 32767.0f));
    // The unsigned sums wrap instead of overflowing.
    const int32_t lanes[8] = {int32_t(uint32_t(viewport.x) + uint32_t(viewport.width)),
                              int32_t(uint32_t(viewport.y) + uint32_t(viewport.height)),
                              maxz, minz, viewport.x, viewport.y, 0, 0};
    for (int i = 0; i < 8; ++i) cullbox.word[i] = int16_t(uint16_t(uint32_t(lanes[i]) & 0xFFFF));
}

viewportrecord clampviewport(viewportrecord requested, int32_t targetwidth, int32_t targetheight) {
    // A negative target size clamps every edge to 0.
    auto clamp = [](int64_t v, int64_t high) { return std::clamp<int64_t>(v, 0, std::max<int64_t>(high, 0)); };
    const int64_t left = clamp(requested.x, targetwidth);
    // A negative size counts as 0; x -10 with width 50 on a target 30 wide gives x 0 and width 30.
    const int64_t right = clamp(int64_t(requested.x) + std::max(requested.width, 0), targetwidth);
    const int64_t top = clamp(requested.y, targetheight);
    const int64_t bottom = clamp(int64_t(requested.y) + std::max(requested.height, 0), targetheight);
    requested.x = int32_t(left);
    requested.y = int32_t(top);
    requested.width = int32_t(right - left);
    requested.height = int32_t(bottom - top);
    return requested;
}

void rendercontext::resetviewport() {
    // Keeps the current depth range.
    setviewport({0, 0, width, height, viewport.mindepth, viewport.maxdepth});
}

}  // namespace rastel
