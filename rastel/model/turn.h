// One elementary rotation of a model's vectors by the sine and cosine tables.
#pragma once
#include <cstdint>

#include "rastel/canvas/float4.h"
#include "rastel/canvas/tables.h"

namespace rastel {

// The pair of lanes (p, q) turns as p' = p c + q s, q' = q c - p s: (x, z)
// about y, (z, y) about x, (x, y) about z; swapping p and q turns the other way.
struct turn {
    int p, q;
    float s, c;
    int32_t quarter;  // 1, 2 or 3 for an exact quarter turn, else 0

    void apply(float4& v) const {
        float a = v[p], b = v[q];
        switch (quarter) {
        case 1: v[p] = b; v[q] = -a; break;
        case 2: v[p] = -a; v[q] = -b; break;
        case 3: v[p] = -b; v[q] = a; break;
        default:
            v[p] = a * c + b * s;
            v[q] = b * c - a * s;
            break;
        }
    }
    void apply(float4* v, int32_t from, int32_t to) const {
        for (int32_t i = from; i < to; ++i) apply(v[i]);
    }
};

// The turn of lanes (p, q) by angle (16384 to a full turn) through the tables.
inline turn tableturn(int p, int q, int32_t angle) {
    int32_t k = angle & (trigsteps - 1);
    return turn{p, q, sintable[k], costable[k], 0};
}

}  // namespace rastel
