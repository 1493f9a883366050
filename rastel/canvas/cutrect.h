// The part of a rectangle that lies inside a bounding box, the one cut that
// fills, pixel copies and sprite copies share. Sums are taken in 64 bits so
// x + width cannot wrap.
#pragma once
#include <algorithm>
#include <cstdint>

namespace rastel {

struct rectpart {
    int32_t x, y;           // first column and row inside the box
    int32_t column, row;    // the same, counted from the rectangle's corner
    int32_t width, height;  // 0 when nothing is inside
    bool empty() const { return width <= 0 || height <= 0; }
};

// Box edges left and top inclusive, right and bottom exclusive.
inline rectpart cutrect(int64_t x, int64_t y, int64_t width, int64_t height, int64_t left, int64_t top,
                        int64_t right, int64_t bottom) {
    const int64_t l = std::max(x, left), t = std::max(y, top);
    const int64_t r = std::min(x + width, right), b = std::min(y + height, bottom);
    if (r <= l || b <= t) return {0, 0, 0, 0, 0, 0};
    return {int32_t(l), int32_t(t), int32_t(l - x), int32_t(t - y), int32_t(r - l), int32_t(b - t)};
}

}  // namespace rastel
