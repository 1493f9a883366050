/*
 * Copies rectangles between the colour buffer and Java int arrays, each cut to the target's bounds
 * so that only pixels inside it are read or written. The cut gives both the position in the target
 * and the row and column offset within the caller's rectangle; those offsets index the array.
 */
#include "rastel/canvas/pixelcopy.h"

#include <cstring>

#include "rastel/canvas/cutrect.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/jni/arraychecks.h"

namespace rastel {

namespace {

// The rectangle's part inside (0, 0, target width, target height).
rectpart intarget(const rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Clips to the whole target, not to the clip rectangle that fills use.
    return cutrect(x, y, width, height, 0, 0, context.width, context.height);
}

}  // namespace

void readpixels(rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height, int32_t* destination) {
    if (context.colourbuffer == nullptr) throw new Exception("No colour buffer");
    const rectpart part = intarget(context, x, y, width, height);
    if (part.empty()) return;
    // r counts rows from the rectangle's top, so y + r is the buffer row and r * width the array
    // row; for example, y = -2 cuts two rows and r starts at 2.
    for (int32_t r = part.row; r < part.row + part.height; ++r) {
        const uint32_t* source = context.colourbuffer + int64_t(y + r) * context.width + (x + part.column);
        std::memcpy(destination + int64_t(r) * width + part.column, source, size_t(part.width) * 4);
    }
}

void checkwritepixels(const rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height,
                      int32_t sourcelength, int32_t offset, int32_t scansize) {
    if (context.colourbuffer == nullptr) return;
    const rectpart part = intarget(context, x, y, width, height);
    if (part.empty()) return;
    // Passes checkrows the index of the part's first source element, the row step, and the part's
    // width and height.
    checkrows(sourcelength, int64_t(offset) + int64_t(part.row) * scansize + part.column, scansize, part.width,
              part.height);
}

void writepixels(rendercontext& context, int32_t x, int32_t y, int32_t width, int32_t height,
                 const int32_t* source, int32_t sourcelength, int32_t offset, int32_t scansize) {
    if (context.colourbuffer == nullptr) return;
    checkwritepixels(context, x, y, width, height, sourcelength, offset, scansize);
    const rectpart part = intarget(context, x, y, width, height);
    if (part.empty()) return;
    for (int32_t r = part.row; r < part.row + part.height; ++r) {
        uint32_t* target = context.colourbuffer + int64_t(y + r) * context.width + (x + part.column);
        std::memcpy(target, source + int64_t(offset) + int64_t(r) * scansize + part.column, size_t(part.width) * 4);
    }
}

}  // namespace rastel
