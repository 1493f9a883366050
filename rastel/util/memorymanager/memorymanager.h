// An arena of movable blocks. Blocks are placed one behind the other (bump
// allocation); freed blocks leave gaps that compaction closes by sliding the
// others down, only when the end of the arena is reached; when compaction is
// not enough the arena grows by a tenth. Every move re-points the block's
// handles, so holders reach their bytes only through allocatedmemory::data.
//
// Arena invariants (isvalid):
//   base is a 128-byte-aligned block of capacity + arenareserve bytes
//   blocks lie in list order without overlap, base <= data
//   data + length <= base + capacity, except the first block, which may reach
//     into the reserve (a block asked of an empty arena goes to base)
//   every block's owner is this manager and its handles agree with it
#pragma once
#include <cstdint>
#include <limits>

#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/allocatedmemory.h"
#include "rastel/util/memorymanager/memoryblock.h"
#include "rastel/util/memorymanager/poolstorage.h"

namespace rastel {

// Behind the capacity: room for a first block larger than the capacity.
constexpr uint32_t arenareserve = 204800;
// Java's release must leave this much free, or the arena grows anyway.
constexpr uint32_t growthfreefloor = 307200;
// Each growth step multiplies the capacity by this single-precision value.
constexpr float growthfactor = 1.1f;
// Below this, growthfactor x capacity truncates to the same capacity.
constexpr uint32_t minimumcapacity = 10;
constexpr uint32_t arenaalignment = 128;

class memorymanager {
public:
    // Raises OutOfMemory "native(MPA)" when the arena cannot be had twice in a
    // row, IllegalArgumentException for a capacity below minimumcapacity.
    explicit memorymanager(uint32_t capacity);
    virtual ~memorymanager();
    memorymanager(const memorymanager&) = delete;
    memorymanager& operator=(const memorymanager&) = delete;

    // Empties every block (their handles keep them, with null data and length
    // 0) and frees the arena; the manager cannot allocate afterwards, and
    // the objects built in it learn so through their storage record.
    void releasestorage();

    // Natives in progress use objects built here: the storage must stay.
    bool inuse() const { return storage->inuse != 0; }

    // Places a new block of `size` bytes at max(alignment, 8) and attaches the
    // empty `handle` to it. May compact or grow, moving every block. Raises
    // OutOfMemory "native(MPR: %d)" when the arena cannot grow, and
    // IllegalStateException when the storage was released.
    allocatedmemory& allocate(allocatedmemory& handle, int32_t size, uint32_t alignment);

    // An array of `count` elements of `elementbytes`, the way every object
    // allocates. count x elementbytes is taken in 64 bits: a negative count
    // raises IllegalArgumentException, a product beyond 31 bits OutOfMemory.
    template <uint32_t elementbytes, uint32_t alignment>
    allocatedmemory allocatearray(int32_t count) {
        static_assert(elementbytes > 0);
        static_assert(alignment > 0 && alignment <= arenaalignment && (alignment & (alignment - 1)) == 0);
        int64_t bytes = static_cast<int64_t>(count) * elementbytes;
        if (bytes < 0 || bytes > std::numeric_limits<int32_t>::max()) [[unlikely]] rejectarray(count, bytes);
        allocatedmemory result;
        allocate(result, static_cast<int32_t>(bytes), alignment);
        return result;
    }

    // Hooks, in the order of their slots. outofspace is asked once per
    // allocation when compaction did not make room; the model code brackets
    // its runs of allocations with the other two.
    virtual void outofspace() {}
    virtual void beginallocation() {}
    virtual void endallocation() {}
    // Slides every block down to close the gaps; returns the end of the last.
    virtual uint8_t* compact();

    // One growth step: capacity x growthfactor in double precision, truncated
    // (10485760 -> 11534336, 1000 -> 1100, 10 -> 11, 9 -> 9). Past 32 bits
    // the arena cannot grow.
    static uint64_t nextcapacity(uint32_t capacity) {
        return static_cast<uint64_t>(static_cast<double>(capacity) * static_cast<double>(growthfactor));
    }

    // Walks every block and handle and checks the invariants above.
    bool isvalid() const;

    // Takes a block out of the list (memoryblock::free).
    void unlink(memoryblock* block);

    uint8_t* usedend() const { return lastblock != nullptr ? lastblock->data + lastblock->length : base; }

    uint32_t capacity;                 // bytes in which blocks are placed
    uint8_t* base = nullptr;           // the arena; null once released
    memoryblock* firstblock = nullptr; // blocks in placement (= address) order
    memoryblock* lastblock = nullptr;
    storageref storage{new storagestate};  // shared with the objects built here

private:
    uint8_t* findspace(int32_t size, uint32_t alignment);
    // Where size bytes fit behind the used space, or null.
    uint8_t* placebehind(uint8_t* end, int32_t size, uint32_t alignment) const;
    [[gnu::cold]] uint8_t* makespace(int32_t size, uint32_t alignment);
    [[gnu::cold]] void grow();
    [[noreturn, gnu::cold]] static void rejectarray(int32_t count, int64_t bytes);
};

// An object built in `manager` (null: in none) records its storage.
inline void joinstorage(pooluse& use, const memorymanager* manager) {
    use.storage = manager != nullptr ? manager->storage : storageref();
}

}  // namespace rastel
