// The sprite draws' per-pixel arithmetic, byte by byte from the two tables of
// colour operations and blend modes, for comparison with the vector code.
#pragma once
#include <algorithm>
#include <cstdint>

namespace spriteref {

enum op { modulate, plain, tint, addcolour, subcolour };
enum blend { copy, alphablend, additive };

inline uint32_t byteof(uint32_t pixel, int channel) { return pixel >> (8 * channel) & 0xFF; }

// Step 1: the transformed pixel t.
inline uint32_t transform(int operation, uint32_t s, uint32_t colour) {
    const uint32_t a = colour >> 24;
    uint32_t t = 0;
    for (int ch = 0; ch < 4; ++ch) {
        const uint32_t sb = byteof(s, ch), c = byteof(colour, ch);
        uint32_t v = 0;
        switch (operation) {
        case modulate: v = sb * c >> 8; break;
        case plain: v = sb; break;
        case tint: v = (sb * a >> 8) + ((ch == 3 ? a : c) * (255 - a) >> 8); break;
        case addcolour: v = std::min<uint32_t>(sb + c, 255); break;
        case subcolour: v = sb > c ? sb - c : 0; break;
        }
        t |= v << (8 * ch);
    }
    return t;
}

// Step 2: t over d; `group` picks the weight 256 - tA, else 255 - tA.
inline uint32_t over(int mode, uint32_t t, uint32_t d, bool group) {
    if (mode == copy) return t;
    const uint32_t ta = t >> 24, weight = group ? 256 : 255;
    uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        const uint32_t tb = byteof(t, ch), db = byteof(d, ch);
        const uint32_t v = mode == alphablend ? (tb * ta >> 8) + (db * (weight - ta) >> 8) : std::min<uint32_t>(db + tb, 255);
        out |= v << (8 * ch);
    }
    return out;
}

inline uint32_t pixel(int operation, int mode, uint32_t s, uint32_t d, uint32_t colour, bool group) {
    return over(mode, transform(operation, s, colour), d, group);
}

}  // namespace spriteref
