// One block of an arena and the handles that hold it.
//
// Invariants, checked by memorymanager::isvalid and allocatedmemory::isvalid:
//   handle empty       <=> block == null && data == null && prev == next == null
//   handle holds block b => handle in b's handle list && handle.data == b.data
//   block exists        => its handle list is not empty (the last release frees it)
//   block.data % block.alignment == 0, alignment a power of two in [8, 128]
//   block in a manager  => owner == that manager, linked in its block list
//   block detached      => owner == null, prev == next == null, data == null, length == 0
#pragma once
#include <cstddef>
#include <cstdint>

namespace rastel {

class memorymanager;
class allocatedmemory;

struct memoryblock {
    memoryblock* prev = nullptr;  // neighbours in the owner's list, in address order
    memoryblock* next = nullptr;
    uint8_t* data = nullptr;      // first byte in the arena; null once the storage went
    int32_t length = 0;           // bytes; 0 once the storage went
    uint32_t alignment = 8;       // data keeps it through every move
    allocatedmemory* firsthandle = nullptr;  // handles, in the order they attached
    allocatedmemory* lasthandle = nullptr;
    memorymanager* owner = nullptr;  // the arena's manager; null once detached

    // Slides the bytes to `place` (never above data) and re-points every handle.
    void move(uint8_t* place);
    // Re-points every handle at data.
    void repoint();
    // Frees the record once its last handle went: unlinks it from its
    // manager (when still attached) and subtracts its length.
    void free();
    // Detaches the block from its manager, which released its storage.
    void empty();
};

// Process-wide sum of the lengths of all blocks of all managers. 32-bit,
// wrapping, as Java reads it.
extern int32_t totalallocated;

// Process-wide count of changes of the address a handle holds: a block
// moved or emptied, a handle attached to a block or let go of one. A view
// of arena blocks (arenaview.h) takes its addresses again once it moved.
extern uint64_t addresschanges;

inline void addtotal(int64_t bytes) {
    totalallocated = static_cast<int32_t>(static_cast<uint32_t>(totalallocated) + static_cast<uint32_t>(bytes));
}

}  // namespace rastel
