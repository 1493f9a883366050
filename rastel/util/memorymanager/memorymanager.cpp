/*
 * Runs one arena of movable blocks. allocate asks findspace for room behind the last block; when
 * none is left, makespace compacts, asks outofspace once, and grows step by step until the block
 * fits. Every new block is appended to the list at an address behind all others, so list order
 * stays address order, which compact needs to slide blocks down without overtaking one another.
 * grow reallocates the arena with only its used bytes and, when the base moved, rebases each block
 * and re-points its handles. After releasestorage the base is null and allocate raises
 * IllegalStateException.
 */
#include "rastel/util/memorymanager/memorymanager.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/support/always_assert.h"
#include "rastel/util/memorymanager/heapstorage.h"

namespace rastel {
namespace {

// Rounds up to a multiple of a power-of-two alignment: 100 at 16 gives 112, and 112 stays 112.
uintptr_t roundup(uintptr_t value, uint32_t alignment) { return (value + alignment - 1) & ~uintptr_t{alignment - 1}; }

bool ispoweroftwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

}  // namespace

memorymanager::memorymanager(uint32_t capacity) : capacity(capacity) {
    if (capacity < minimumcapacity) throw new IllegalArgumentException("memory pool capacity below 10 bytes");
    std::size_t bytes = std::size_t{capacity} + arenareserve;
    void* arena = heapallocate(bytes, arenaalignment);
    if (arena == nullptr) arena = heapallocate(bytes, arenaalignment);  // one more try
    if (arena == nullptr) throw new OutOfMemory("native(MPA)");
    base = static_cast<uint8_t*>(arena);
    std::memset(base, 0, capacity);  // the reserve is not cleared
}

memorymanager::~memorymanager() { releasestorage(); }

void memorymanager::releasestorage() {
    for (memoryblock* block = firstblock; block != nullptr;) {
        memoryblock* next = block->next;
        block->empty();  // its handles keep it until the last one goes
        block = next;
    }
    firstblock = lastblock = nullptr;
    if (base != nullptr) heaprelease(base);
    base = nullptr;
    // Objects built here read this through their own hold on the record, which outlives the
    // manager.
    storage->released = true;
}

allocatedmemory& memorymanager::allocate(allocatedmemory& handle, int32_t size, uint32_t alignment) {
    if (base == nullptr) [[unlikely]]
        throw new IllegalStateException(storagereleasedtext);
    ALWAYS_ASSERT(handle.isnull());
    ALWAYS_ASSERT(size >= 0);
    ALWAYS_ASSERT(ispoweroftwo(alignment) && alignment <= arenaalignment);
    // Alignments 1, 2 and 4 become 8, the smallest a block keeps.
    if (alignment < 8) alignment = 8;

    beginallocation();
    uint8_t* place = findspace(size, alignment);
    auto* block = new memoryblock;
    block->data = place;
    block->length = size;
    block->alignment = alignment;
    block->owner = this;
    // Appending is right because findspace always returns a place behind the current last block,
    // or base for an empty arena.
    block->prev = lastblock;
    if (lastblock != nullptr) lastblock->next = block;
    else firstblock = block;
    lastblock = block;
    addtotal(size);
    handle.attach(block);
    endallocation();
    return handle;
}

uint8_t* memorymanager::placebehind(uint8_t* end, int32_t size, uint32_t alignment) const {
    // Offsets are taken from base, which is 128-aligned, so rounding them aligns the address too.
    // End offset 100, alignment 16, size 50, capacity 160: offset 112, and 162 > 160 gives null.
    uint64_t offset = roundup(static_cast<uintptr_t>(end - base), alignment);
    if (offset + static_cast<uint64_t>(size) > capacity) return nullptr;
    return base + offset;
}

uint8_t* memorymanager::findspace(int32_t size, uint32_t alignment) {
    // Bump allocation behind the last block. An empty arena takes a block at
    // base even when it reaches into the reserve, but never beyond it.
    if (firstblock == nullptr) {
        // With capacity 1000, a first block of 205800 bytes goes to base, and one of 205801 bytes
        // goes to makespace.
        if (static_cast<uint64_t>(size) <= uint64_t{capacity} + arenareserve) return base;
    } else if (uint8_t* place = placebehind(usedend(), size, alignment)) [[likely]] {
        return place;
    }
    return makespace(size, alignment);
}

// Passes of compaction and growth. Only the first pass asks for objects to be
// released; every later pass grows by one step until the block fits. The
// state is read afresh each pass: outofspace may free or allocate blocks of
// this very manager.
uint8_t* memorymanager::makespace(int32_t size, uint32_t alignment) {
    for (bool firstpass = true;; firstpass = false) {
        if (!firstpass) {
            if (firstblock == nullptr) {
                if (static_cast<uint64_t>(size) <= uint64_t{capacity} + arenareserve) return base;
            } else if (uint8_t* place = placebehind(usedend(), size, alignment)) {
                return place;
            }
        }
        // Closing gaps comes before any growth, as it may be enough on its own.
        if (uint8_t* place = placebehind(compact(), size, alignment)) return place;
        if (firstpass) {
            // Objects released by the hook leave gaps, which this second compaction closes before
            // the free space is measured.
            outofspace();
            compact();
            // A first block reaching into the reserve counts as plenty of room,
            // so that the first pass does not grow and the second does.
            uint64_t used = static_cast<uint64_t>(usedend() - base);
            // Capacity 1000000 with 600000 used leaves 400000, at least the floor, so the next
            // pass retries without growing; 800000 used leaves 200000 and the arena grows now.
            uint64_t freespace = firstblock == nullptr ? capacity
                                 : used > capacity     ? UINT32_MAX
                                                       : capacity - used;
            if (freespace >= growthfreefloor) continue;
        }
        grow();
    }
}

uint8_t* memorymanager::compact() {
    uint8_t* place = base;
    for (memoryblock* block = firstblock; block != nullptr; block = block->next) {
        // Each block lands at the previous end rounded up to its own alignment (end 100, alignment
        // 32 gives 128); as list order is address order, no block moves up.
        place = reinterpret_cast<uint8_t*>(roundup(reinterpret_cast<uintptr_t>(place), block->alignment));
        block->move(place);
        place += block->length;
    }
    return place;
}

void memorymanager::grow() {
    uint64_t newcapacity = nextcapacity(capacity);
    ALWAYS_ASSERT(newcapacity > capacity);  // capacity >= minimumcapacity
    void* moved = nullptr;
    // A capacity past 32 bits would wrap to a smaller arena: treat it as a
    // failed growth.
    if (newcapacity <= UINT32_MAX) {
        // Only the used bytes are kept; the free space and the reserve behind them are not copied.
        std::size_t used = static_cast<std::size_t>(usedend() - base);
        moved = heapreallocate(base, used, newcapacity + arenareserve, arenaalignment);
    }
    if (moved == nullptr) [[unlikely]] {
        char text[200];
        std::snprintf(text, sizeof text, "native(MPR: %" PRIu64 ")", newcapacity >> 10);
        throw new OutOfMemory(text);
    }
    uintptr_t oldbase = reinterpret_cast<uintptr_t>(base);
    base = static_cast<uint8_t*>(moved);
    capacity = static_cast<uint32_t>(newcapacity);
    // Growth in place leaves every address valid: no handle is re-pointed and addresschanges is
    // not counted.
    if (reinterpret_cast<uintptr_t>(base) == oldbase) return;
    for (memoryblock* block = firstblock; block != nullptr; block = block->next) {
        // Each block keeps its offset from base: a block 300 bytes into the old arena is 300 bytes
        // into the new one.
        block->data = base + (reinterpret_cast<uintptr_t>(block->data) - oldbase);
        block->repoint();
    }
}

void memorymanager::unlink(memoryblock* block) {
    if (block->prev != nullptr) {
        ALWAYS_ASSERT(block->prev->next == block);
        block->prev->next = block->next;
    } else {
        ALWAYS_ASSERT(firstblock == block);
        firstblock = block->next;
    }
    if (block->next != nullptr) {
        ALWAYS_ASSERT(block->next->prev == block);
        block->next->prev = block->prev;
    } else {
        ALWAYS_ASSERT(lastblock == block);
        lastblock = block->prev;
    }
    block->prev = block->next = nullptr;
    block->owner = nullptr;
}

void memorymanager::rejectarray(int32_t count, int64_t bytes) {
    // A negative count makes a negative product, which allocatearray also sends here, so it is
    // told apart first.
    if (count < 0) throw new IllegalArgumentException("negative element count");
    char text[200];
    // The size is shown in KiB, truncated: 5000000000 bytes reads 4882812.
    std::snprintf(text, sizeof text, "native(MPR: %" PRId64 ")", bytes >> 10);
    throw new OutOfMemory(text);
}

bool memorymanager::isvalid() const {
    if (base == nullptr) return firstblock == nullptr && lastblock == nullptr;
    if (reinterpret_cast<uintptr_t>(base) % arenaalignment != 0 || capacity < minimumcapacity) return false;
    const uint8_t* end = base;
    const memoryblock* previous = nullptr;
    for (const memoryblock* block = firstblock; block != nullptr; block = block->next) {
        uint64_t limit = uint64_t{capacity} + (block == firstblock ? arenareserve : 0);
        if (block->prev != previous || block->owner != this) return false;
        if (!ispoweroftwo(block->alignment) || block->alignment < 8 || block->alignment > arenaalignment) return false;
        if (reinterpret_cast<uintptr_t>(block->data) % block->alignment != 0) return false;
        // A start before the previous end catches both overlap and blocks out of address order.
        if (block->length < 0 || block->data < end) return false;
        if (static_cast<uint64_t>(block->data - base) + static_cast<uint64_t>(block->length) > limit) return false;
        if (block->firsthandle == nullptr) return false;
        for (const allocatedmemory* handle = block->firsthandle; handle != nullptr; handle = handle->next)
            if (handle->block != block || !handle->isvalid()) return false;
        end = block->data + block->length;
        previous = block;
    }
    return lastblock == previous;
}

}  // namespace rastel
