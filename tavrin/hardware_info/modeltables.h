// Processor model codes by signature (extended family << 12 | family << 8 |
// extended model << 4 | model). Rows are sorted by lo and hold lo..hi.
#pragma once
#include <cstdint>
#include <span>

namespace tavrin::hardware_info {

struct ModelRow {
    int32_t lo, hi, code;
};

extern const ModelRow intelModelTable[21];
extern const ModelRow amdModelTable[9];

// The code of the first row holding the signature; the walk stops at the
// first row whose lo is above it. Null when no row holds it.
const ModelRow* findModelRow(std::span<const ModelRow> table, int32_t signature);

}  // namespace tavrin::hardware_info
