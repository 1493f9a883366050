// The 2D blend rules of the untextured primitives, one channel at a time:
// the reference the line, circle and fill tests compare against.
#pragma once
#include <algorithm>
#include <cstdint>

inline uint32_t referenceblend(uint32_t d, uint32_t c, int mode) {
    const uint32_t a = c >> 24;
    if (mode == 0 || (mode == 1 && a == 255)) return c;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t dc = (d >> shift) & 255, cc = (c >> shift) & 255;
        const uint32_t v = mode == 1 ? cc * a / 256 + dc * (256 - a) / 256 : std::min<uint32_t>(dc + cc, 255);
        out |= v << shift;
    }
    const uint32_t alpha = mode == 1 ? a : (((d >> 24) + a) & 255);
    return out | alpha << 24;
}
