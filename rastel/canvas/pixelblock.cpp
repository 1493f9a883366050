/*
 * Sizes, allocates and frees aligned heap blocks of 4-byte elements, rejecting sizes whose byte
 * count would not fit a signed 32-bit int.
 */
#include "rastel/canvas/pixelblock.h"

#include <cstdint>

#include "platform/support/aligned.h"
#include "rastel/util/exception/exception.h"

namespace rastel {

size_t pixelblockbytes(int32_t width, int32_t height) {
    if (width < 0 || height < 0) throw new IllegalArgumentException("negative size");
    const int64_t elements = int64_t(width) * int64_t(height);  // below 2^62
    // Rounded up to 16 bytes; for example, 3x1 gives 12 bytes, stored as 16.
    const int64_t bytes = (elements * 4 + 15) & ~int64_t(15);
    if (elements > INT32_MAX / 4 || bytes > INT32_MAX) throw new OutOfMemory("native(size)");
    return size_t(bytes);
}

void* allocatepixelblock(int32_t width, int32_t height, size_t alignment, const char* what) {
    void* block = platform::alignedalloc(pixelblockbytes(width, height), alignment);
    // When alignedalloc returns null, it becomes OutOfMemory naming the block.
    if (block == nullptr) throw new OutOfMemory(what);
    return block;
}

void freepixelblock(void* block) { platform::alignedfree(block); }

}  // namespace rastel
