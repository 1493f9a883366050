/*
 * Keeps each block's handles in a doubly linked list running from memoryblock::firsthandle to
 * lasthandle. attach appends a handle to that list. release unlinks it, asserting that each
 * neighbour points back, and frees the block once the list is empty. shrink lowers the block's
 * length and the manager's running total. attach and release both bump addresschanges, so an
 * arenaview retakes its addresses on its next read.
 */
#include "rastel/util/memorymanager/allocatedmemory.h"

#include "platform/support/always_assert.h"

namespace rastel {

void allocatedmemory::attach(memoryblock* target) {
    ALWAYS_ASSERT(block == nullptr);
    ++addresschanges;
    block = target;
    data = target->data;
    prev = target->lasthandle;
    next = nullptr;
    // With no last handle the list was empty, so this handle also becomes the first.
    if (prev != nullptr) prev->next = this;
    else target->firsthandle = this;
    target->lasthandle = this;
}

void allocatedmemory::release() {
    if (block == nullptr) return;
    ++addresschanges;
    // The block is kept in a local because the handle's own block field is cleared before the
    // final free check.
    memoryblock* held = block;
    // Cheap link checks: a neighbour that does not point back means the
    // list was corrupted (a handle copied bytewise, or used after free).
    if (prev != nullptr) {
        ALWAYS_ASSERT(prev->next == this);
        prev->next = next;
    } else {
        ALWAYS_ASSERT(held->firsthandle == this);
        held->firsthandle = next;
    }
    if (next != nullptr) {
        ALWAYS_ASSERT(next->prev == this);
        next->prev = prev;
    } else {
        ALWAYS_ASSERT(held->lasthandle == this);
        held->lasthandle = prev;
    }
    prev = next = nullptr;
    block = nullptr;
    data = nullptr;
    // The block is freed only after this handle is fully cleared, and only when no handle remains
    // on it.
    if (held->firsthandle == nullptr) held->free();
}

void allocatedmemory::shrink(int32_t newlength) {
    ALWAYS_ASSERT(block != nullptr);
    int32_t length = block->length;
    ALWAYS_ASSERT(newlength<=length);
    ALWAYS_ASSERT(newlength >= 0);
    // The difference is zero or negative: shrinking 100 bytes to 60 adds -60 to the total.
    addtotal(static_cast<int64_t>(newlength) - length);
    block->length = newlength;
}

bool allocatedmemory::isvalid() const {
    // An empty handle counts as valid only if its links and data are all null.
    if (block == nullptr) return prev == nullptr && next == nullptr && data == nullptr;
    if (data != block->data) return false;
    if (prev != nullptr ? prev->next != this : block->firsthandle != this) return false;
    if (next != nullptr ? next->prev != this : block->lasthandle != this) return false;
    return true;
}

}  // namespace rastel
