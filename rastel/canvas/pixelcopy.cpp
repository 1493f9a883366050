#include "rastel/canvas/pixelcopy.h"

#include <algorithm>
#include <cstring>

#include "rastel/canvas/rendercontext.h"
#include "rastel/jni/binding.h"

namespace rastel {

namespace {

// The rectangle's part inside (0, 0, target width, target height), as the
// offsets of that part within the rectangle.
struct inside {
    int32_t column, row;  // first column and row of the rectangle that is inside
    int32_t width, height;
    bool empty() const { return width <= 0 || height <= 0; }
};

inside intarget(const rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height) {
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + width, context.width);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + height, context.height);
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {int32_t(left - x), int32_t(top - y), int32_t(right - left), int32_t(bottom - top)};
}

}  // namespace

void readpixels(rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height, int32_t* destination) {
    if (context.colourbuffer == nullptr) throw new Exception("No colour buffer");
    const inside part = intarget(context, x, y, width, height);
    if (part.empty()) return;
    for (int32_t r = part.row; r < part.row + part.height; ++r) {
        const uint32_t* source = context.colourbuffer + int64_t(y + r) * context.width + (x + part.column);
        std::memcpy(destination + int64_t(r) * width + part.column, source, size_t(part.width) * 4);
    }
}

void checkwritepixels(const rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height,
                      int32_t sourcelength, int32_t offset, int32_t scansize) {
    if (context.colourbuffer == nullptr) return;
    const inside part = intarget(context, x, y, width, height);
    if (part.empty()) return;
    // The rows read are an arithmetic run, so its first and last are enough.
    for (int32_t r : {part.row, part.row + part.height - 1})
        checkrange(int64_t(offset) + int64_t(r) * scansize + part.column, part.width, sourcelength);
}

void writepixels(rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height,
                 const int32_t* source, int32_t sourcelength, int32_t offset, int32_t scansize) {
    if (context.colourbuffer == nullptr) return;
    checkwritepixels(context, x, y, width, height, sourcelength, offset, scansize);
    const inside part = intarget(context, x, y, width, height);
    if (part.empty()) return;
    for (int32_t r = part.row; r < part.row + part.height; ++r) {
        uint32_t* target = context.colourbuffer + int64_t(y + r) * context.width + (x + part.column);
        std::memcpy(target, source + int64_t(offset) + int64_t(r) * scansize + part.column, size_t(part.width) * 4);
    }
}

}  // namespace rastel
