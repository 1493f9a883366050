/*
 * Allocates the handles as raw heap memory and constructs each one with placement new, so destroy
 * must run each destructor by hand before releasing the block. Move assignment drops the current
 * handles, then takes other's pointer and count. The handles stay at their addresses, so their
 * list links need no change.
 */
#include "rastel/util/memorymanager/allocatedmemoryarray.h"

#include <new>

#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/heapstorage.h"

namespace rastel {

allocatedmemoryarray::allocatedmemoryarray(int32_t count) {
    if (count < 0) throw new IllegalArgumentException("negative handle count");
    // The 64-bit product keeps a huge count from wrapping before the 31-bit check.
    int64_t bytes = static_cast<int64_t>(count) * static_cast<int64_t>(sizeof(allocatedmemory));
    void* block = bytes <= INT32_MAX ? heapallocate(static_cast<std::size_t>(bytes), alignof(allocatedmemory)) : nullptr;
    if (block == nullptr) throw new OutOfMemory("native(SIA)");
    handles = static_cast<allocatedmemory*>(block);
    for (int32_t i = 0; i < count; ++i) new (&handles[i]) allocatedmemory();
    // count is set only after every handle exists.
    this->count = count;
}

allocatedmemoryarray& allocatedmemoryarray::operator=(allocatedmemoryarray&& other) {
    if (this == &other) return *this;
    destroy();
    count = other.count;
    handles = other.handles;
    other.count = 0;
    other.handles = nullptr;
    return *this;
}

void allocatedmemoryarray::destroy() {
    if (handles == nullptr) return;
    // Destructors run before heaprelease because a handle must unlink from its block while its
    // memory is still live.
    for (int32_t i = 0; i < count; ++i) handles[i].~allocatedmemory();  // frees blocks held nowhere else
    heaprelease(handles);
    // A null handles pointer makes a later destroy a no-op; count keeps its value.
    handles = nullptr;
}

}  // namespace rastel
