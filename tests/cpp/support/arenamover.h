// Moves every block of an arena, as Java's allocations may while a draw
// waits in a callback: the lowest block is copied behind the others (all its
// handles follow the copy), then a block that fits only once that gap is
// closed makes the manager compact, sliding every other block down. The old
// places then hold other blocks' bytes or the filler's, so a reader still
// holding an old address reads wrong values.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "rastel/util/memorymanager/memorymanager.h"

inline void moveeveryblock(rastel::memorymanager& arena) {
    rastel::memoryblock* lowest = arena.firstblock;
    if (lowest == nullptr) return;
    rastel::allocatedmemory copy;
    arena.allocate(copy, lowest->length, lowest->alignment);
    std::memcpy(copy.data, lowest->data, static_cast<size_t>(lowest->length));
    std::vector<rastel::allocatedmemory*> holders;
    for (rastel::allocatedmemory* h = lowest->firsthandle; h != nullptr; h = h->next) holders.push_back(h);
    for (rastel::allocatedmemory* h : holders) *h = copy;  // the last one frees the old block
    const auto used = static_cast<uint32_t>(arena.usedend() - arena.base);
    const auto fillerbytes = static_cast<int32_t>(arena.capacity - used + 1);
    rastel::allocatedmemory filler;
    arena.allocate(filler, fillerbytes, 8);
    // Over the tail the slide left behind: no old address keeps its bytes.
    std::memset(filler.data, 0xA5, static_cast<size_t>(fillerbytes));
}
