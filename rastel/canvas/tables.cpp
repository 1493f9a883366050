#include "rastel/canvas/tables.h"

#include <cmath>
#include <mutex>

namespace rastel {

alignas(16) float sintable[trigsteps];
alignas(16) float costable[trigsteps];
alignas(16) uint32_t hsltable[hslcodes];

namespace {

void filltrigtables() {
    // The step is rounded to float first (0x39C90FDB), so sin(4096 steps) is
    // exactly 1 but cos(4096 steps) is -4.371139e-08, not 0.
    const float step = static_cast<float>(2.0 * 3.14159265358979323846 / trigsteps);
    for (int k = 0; k < trigsteps; ++k) {
        long double angle = static_cast<long double>(k) * static_cast<long double>(step);
        sintable[k] = static_cast<float>(sinl(angle));
        costable[k] = static_cast<float>(cosl(angle));
    }
}

// One channel from its hue t, all in single precision, products left to right.
float hslchannel(float t, float p, float q) {
    if (6.0f * t < 1.0f) return (q - p) * t * 6.0f + p;
    if (2.0f * t < 1.0f) return q;
    if (3.0f * t < 2.0f) return (q - p) * (0.6666667f - t) * 6.0f + p;
    return p;
}

// 256 * c^0.7 in extended precision, truncated; c < 1 keeps it below 256.
uint32_t hslbyte(float c) {
    long double value = 256.0L * powl(static_cast<long double>(c), static_cast<long double>(0.7f));
    return static_cast<uint32_t>(value);
}

void fillhsltable() {
    for (int code = 0; code < hslcodes; ++code) {
        const int hue = code >> 10, saturation = (code >> 7) & 7, lightness = code & 127;
        const float h = static_cast<float>(hue / 64.0 + 1.0 / 128.0);
        const float s = static_cast<float>(saturation * 0.125 + 0.0625);  // never 0
        const float l = static_cast<float>(lightness) / 128.0f;
        const float q = l < 0.5f ? (s + 1.0f) * l : (l + s) - l * s;
        const float p = 2.0f * l - q;
        float tr = h + 0.33333334f;
        if (tr > 1.0f) tr -= 1.0f;
        const float tg = h;
        float tb = h - 0.33333334f;
        if (tb < 0.0f) tb += 1.0f;
        const uint32_t red = hslbyte(hslchannel(tr, p, q));
        const uint32_t green = hslbyte(hslchannel(tg, p, q));
        const uint32_t blue = hslbyte(hslchannel(tb, p, q));
        hsltable[code] = red << 16 | green << 8 | blue;
    }
}

}  // namespace

// Every construction would compute the same contents (about 110 ms of long
// double work), so the first caller builds them and later ones wait for it.
void buildtrigtables() {
    static std::once_flag once;
    std::call_once(once, filltrigtables);
}

void buildhsltable() {
    static std::once_flag once;
    std::call_once(once, fillhsltable);
}

}  // namespace rastel
