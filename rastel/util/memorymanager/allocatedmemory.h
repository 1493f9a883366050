// The handle through which every holder reaches its block. It carries the
// block's current address in `data`, which the manager rewrites whenever the
// block moves: a holder keeps no other pointer into a block across an
// allocation from the same manager. Several handles may share a block; the
// block is freed with the last of them. Assigning an empty handle drops data.
#pragma once
#include <cstdint>
#include <cstring>

#include "rastel/util/memorymanager/memoryblock.h"

namespace rastel {

class allocatedmemory {
public:
    allocatedmemory() = default;
    allocatedmemory(const allocatedmemory& other) {
        if (other.block != nullptr) attach(other.block);
    }
    allocatedmemory& operator=(const allocatedmemory& other) {
        if (this == &other) return *this;
        memoryblock* target = other.block;
        release();
        if (target != nullptr) attach(target);
        return *this;
    }
    // Moving hands over the place in the block's list: no unlink and relink
    // of a temporary (the typed allocations return their handle by value).
    allocatedmemory(allocatedmemory&& other) noexcept { takeover(other); }
    allocatedmemory& operator=(allocatedmemory&& other) noexcept {
        if (this == &other) return *this;
        release();
        takeover(other);
        return *this;
    }
    ~allocatedmemory() { release(); }

    // Lets go of the block; frees it when this was its last handle.
    void release();
    // Holds `target` (this handle must be empty): appended to its handles.
    void attach(memoryblock* target);

    bool isnull() const { return block == nullptr; }

    // Whole elements in the block (0 for an empty handle or an emptied block).
    template <uint32_t elementbytes>
    uint32_t count() const {
        static_assert(elementbytes != 0);
        return block != nullptr ? static_cast<uint32_t>(block->length) / elementbytes : 0;
    }

    // Cuts the block to `newlength` bytes (at most its length); never moves it.
    void shrink(int32_t newlength);

    template <class T>
    T* as() const { return static_cast<T*>(data); }

    // Copies the first `count` elements of source into destination, which
    // already holds a block of at least that many; an empty source empties
    // the destination instead.
    template <uint32_t elementbytes>
    static void copyelements(int32_t count, allocatedmemory& destination, const allocatedmemory& source) {
        if (source.isnull()) {
            destination.release();
            return;
        }
        if (count <= 0) return;
        std::memmove(destination.data, source.data, static_cast<std::size_t>(count) * elementbytes);
    }

    // This empty handle takes other's place in its block's list; other ends empty.
    void takeover(allocatedmemory& other) noexcept {
        block = other.block;
        data = other.data;
        prev = other.prev;
        next = other.next;
        if (block != nullptr) {
            ++addresschanges;
            (prev != nullptr ? prev->next : block->firsthandle) = this;
            (next != nullptr ? next->prev : block->lasthandle) = this;
        }
        other.prev = other.next = nullptr;
        other.data = nullptr;
        other.block = nullptr;
    }

    // The handle's links and address agree with its block.
    bool isvalid() const;

    allocatedmemory* prev = nullptr;  // neighbours in the block's handle list
    allocatedmemory* next = nullptr;
    void* data = nullptr;             // the block's first byte; null when empty or emptied
    memoryblock* block = nullptr;
};

}  // namespace rastel
