#include "rastel/canvas/shadow.h"

#include <algorithm>
#include <cstring>

#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/memorymanager.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

namespace {

struct corner {
    int32_t row, column;
};

// Columns per row from a to b, by the reciprocal estimate of every edge step
// of the renderer; a flat edge gets a huge step that never comes
// into play because its half has no rows. 1e-6 has bits 0x358637BD.
float edgestep(const corner& a, const corner& b) {
    float rows = static_cast<float>(b.row - a.row);
    return static_cast<float>(b.column - a.column) * simd::reciprocal12(std::max(rows, 1e-6f));
}

struct edge {
    float x, step;
};

// Fills the rows [first, end) of one half and leaves both edges where the
// next row would have them. Rows above the map are skipped by placing the
// edges (one multiplication instead of one addition per row); rows below it
// are not visited, since nothing after them is visible either.
void fillhalf(uint8_t* map, int32_t stride, int32_t maprows, int32_t first, int32_t end, edge& left,
              edge& right) {
    if (end <= first) return;
    int32_t start = std::min(std::max(first, 0), end);
    if (start > first) {
        float skipped = static_cast<float>(static_cast<int64_t>(start) - first);
        left.x += skipped * left.step;
        right.x += skipped * right.step;
    }
    int32_t stop = std::min(end, maprows);
    for (int32_t row = start; row < stop; ++row) {
        int32_t lx = std::max(simd::truncatetoint(left.x), 0);
        int32_t rx = std::min(simd::truncatetoint(right.x), stride);
        if (rx > lx) std::memset(map + static_cast<int64_t>(row) * stride + lx, 1, static_cast<size_t>(rx - lx));
        left.x += left.step;
        right.x += right.step;
    }
}

}  // namespace

void fillbytetriangle(uint8_t* map, int32_t stride, int32_t maprows, int32_t row0, int32_t row1,
                      int32_t row2, int32_t column0, int32_t column1, int32_t column2) {
    // Sorted by row; on equal rows the corner given later comes first.
    corner c[3] = {{row2, column2}, {row1, column1}, {row0, column0}};
    std::stable_sort(c, c + 3, [](const corner& a, const corner& b) { return a.row < b.row; });
    const corner& top = c[0];
    const corner& middle = c[1];
    const corner& bottom = c[2];

    const float longstep = edgestep(top, bottom);
    const float upperstep = edgestep(top, middle);
    const float lowerstep = edgestep(middle, bottom);

    const float topx = static_cast<float>(top.column);
    edge left{topx, upperstep}, right{topx, longstep};
    if (upperstep > longstep) std::swap(left, right);
    fillhalf(map, stride, maprows, top.row, middle.row, left, right);

    // The lower edge replaces the upper one; the long edge goes on.
    const edge lower{static_cast<float>(middle.column), lowerstep};
    if (longstep > lowerstep) right = lower;
    else left = lower;
    fillhalf(map, stride, maprows, middle.row, bottom.row, left, right);
}

shadow::shadow(memorymanager* owner_, int32_t columns, int32_t rows)
    : owner(owner_), width(0), height(0), originx(0), originz(0), endx(0), endz(0) {
    joinstorage(pool, owner);
    if (columns < 0 || rows < 0) throw new IllegalArgumentException("Negative shadow size");
    int64_t size = static_cast<int64_t>(columns) * rows;
    if (size > INT32_MAX) throw new OutOfMemory("native(SIA)");
    bytes = owner->allocatearray<1, 1>(static_cast<int32_t>(size));
    clear();
}

shadow::~shadow() { bytes.release(); }

bool shadow::fits(int32_t columns, int32_t rows) const {
    int64_t held = bytes.isnull() ? 0 : bytes.count<1>();
    return held >= static_cast<int64_t>(columns) * rows;
}

void shadow::clear() {
    if (bytes.data != nullptr) std::memset(bytes.data, 0, bytes.count<1>());
}

void shadow::filltriangle(int32_t row0, int32_t row1, int32_t row2, int32_t column0, int32_t column1,
                          int32_t column2) {
    if (bytes.data == nullptr || width <= 0 || height <= 0) return;
    // Never past the block, whatever width and height the maker set.
    int32_t rows = std::min<int64_t>(height, bytes.count<1>() / width);
    fillbytetriangle(bytes.as<uint8_t>(), width, rows, row0, row1, row2, column0, column1, column2);
}

}  // namespace rastel
