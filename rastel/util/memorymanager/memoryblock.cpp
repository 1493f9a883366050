/*
 * Keeps a block's handles in step with its bytes: moving or emptying the block re-points every
 * attached handle and bumps addresschanges, and free unlinks the record when it still has an owner
 * and subtracts its length from totalallocated.
 */
#include "rastel/util/memorymanager/memoryblock.h"

#include <cstring>

#include "platform/support/always_assert.h"
#include "rastel/util/memorymanager/allocatedmemory.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

int32_t totalallocated = 0;
uint64_t addresschanges = 0;

void memoryblock::move(uint8_t* place) {
    // A block already in place is not counted as an address change, so views of the arena keep
    // their addresses.
    if (place == data) return;
    // Blocks only slide down, possibly onto their own old bytes.
    std::memmove(place, data, static_cast<std::size_t>(length));
    data = place;
    repoint();
}

void memoryblock::repoint() {
    ++addresschanges;
    for (allocatedmemory* handle = firsthandle; handle != nullptr; handle = handle->next) handle->data = data;
}

void memoryblock::free() {
    addtotal(-static_cast<int64_t>(length));
    if (owner != nullptr) owner->unlink(this);
    delete this;
}

void memoryblock::empty() {
    addtotal(-static_cast<int64_t>(length));
    length = 0;
    data = nullptr;
    repoint();
    prev = next = nullptr;
    owner = nullptr;
}

}  // namespace rastel
