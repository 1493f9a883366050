// Processor model codes by signature (extended family << 12 | family << 8 |
// extended model << 4 | model). Rows are sorted by lo and hold lo..hi.
#pragma once
#include <cstdint>
#include <span>

namespace tavrin::hardware_info {

struct modelrow {
    int32_t lo, hi, code;
};

extern const modelrow intelmodeltable[21];
extern const modelrow amdmodeltable[9];

// The code of the first row holding the signature; the walk stops at the
// first row whose lo is above it. Null when no row holds it.
const modelrow* findmodelrow(std::span<const modelrow> table, int32_t signature);

}  // namespace tavrin::hardware_info
