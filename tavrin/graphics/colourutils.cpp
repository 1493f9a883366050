#include "tavrin/graphics/colourutils.h"

#include <cmath>
#include <cstdint>

namespace tavrin::graphics {

unsigned int* ColourUtils::hslToRGB = nullptr;
unsigned int* ColourUtils::hslToBGR = nullptr;
unsigned int ColourUtils::refHSLtoRGB = 0;
unsigned int ColourUtils::refHSLtoBGR = 0;

namespace {

// One channel of the HSL conversion for the channel's hue t, as a byte:
// gamma 0.7, scaled by 256 and truncated. c stays below 1, so the byte does
// too. Every step is in double precision in the order written.
uint32_t channelbyte(double p, double q, double t) {
    double c;
    if (6.0 * t < 1.0) {
        c = p + ((q - p) * 6.0) * t;
    } else if (2.0 * t < 1.0) {
        c = q;
    } else if (3.0 * t < 2.0) {
        c = p + ((0.6666666666666666 - t) * (q - p)) * 6.0;
    } else {
        c = p;
    }
    return static_cast<uint32_t>(std::pow(c, 0.7) * 256.0);
}

struct rgb { uint32_t red, green, blue; };

rgb hslcolour(uint32_t code) {
    const uint32_t H = (code >> 10) & 63, S = (code >> 7) & 7, L = code & 127;
    // Hue and saturation at the middle of their steps: saturation is never 0,
    // so the grey case of the usual conversion never arises.
    const double h = H * 0.015625 + 0.0078125;
    const double s = S * 0.125 + 0.0625;
    const double l = L * 0.0078125;
    const double q = l < 0.5 ? (s + 1.0) * l : (l + s) - s * l;
    const double p = 2.0 * l - q;
    double tR = h + 0.3333333333333333;
    if (tR > 1.0) tR -= 1.0;
    double tB = h - 0.3333333333333333;
    if (tB < 0.0) tB += 1.0;
    return {channelbyte(p, q, tR), channelbyte(p, q, h), channelbyte(p, q, tB)};
}

unsigned int* buildtable(bool bgr) {
    unsigned int* table = new unsigned int[ColourUtils::tableEntries];
    for (uint32_t code = 0; code < ColourUtils::tableEntries; ++code) {
        const rgb c = hslcolour(code);
        table[code] = bgr ? (c.blue << 16 | c.green << 8 | c.red) : (c.red << 16 | c.green << 8 | c.blue);
    }
    return table;
}

unsigned int* acquire(unsigned int*& table, unsigned int& references, bool bgr) {
    if (references == 0) table = buildtable(bgr);  // may throw: no reference taken
    ++references;
    return table;
}

// The freed table's pointer is cleared so that nothing can read it; the next
// get builds a new one.
void release(unsigned int*& table, unsigned int& references) {
    if (references == 0) return;
    if (--references == 0) {
        delete[] table;
        table = nullptr;
    }
}

}  // namespace

unsigned int* ColourUtils::getHSLtoRGBTable() { return acquire(hslToRGB, refHSLtoRGB, false); }
unsigned int* ColourUtils::getHSLtoBGRTable() { return acquire(hslToBGR, refHSLtoBGR, true); }
void ColourUtils::releaseHSLtoRGBTable() { release(hslToRGB, refHSLtoRGB); }
void ColourUtils::releaseHSLtoBGRTable() { release(hslToBGR, refHSLtoBGR); }

ColourUtils& ColourUtils::operator=(const ColourUtils&) { return *this; }

}  // namespace tavrin::graphics
