// A fixed number of handles side by side in one aligned heap block (one per
// glyph of a glyph set, for instance). Assignment moves the handles: a caller
// builds a temporary array and assigns it into its object.
#pragma once
#include <cstdint>

#include "rastel/util/memorymanager/allocatedmemory.h"

namespace rastel {

class allocatedmemoryarray {
public:
    allocatedmemoryarray() = default;
    // `count` empty handles. Raises OutOfMemory "native(SIA)" when the block
    // cannot be had (or count x handle size passes 31 bits), and
    // IllegalArgumentException for a negative count.
    explicit allocatedmemoryarray(int32_t count);
    ~allocatedmemoryarray() { destroy(); }
    allocatedmemoryarray(const allocatedmemoryarray&) = delete;
    allocatedmemoryarray& operator=(const allocatedmemoryarray&) = delete;
    // Releases this array's handles, then takes other's; other is left empty.
    allocatedmemoryarray& operator=(allocatedmemoryarray&& other);

    allocatedmemory& operator[](int32_t index) { return handles[index]; }
    const allocatedmemory& operator[](int32_t index) const { return handles[index]; }

    int32_t count = 0;
    allocatedmemory* handles = nullptr;  // null after destruction or a move

private:
    void destroy();
};

}  // namespace rastel
