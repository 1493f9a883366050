// An arena of fixed capacity whose allocations are named by 32-bit buffer IDs.
// Allocation bumps a cursor; freed bytes come back only when a request no
// longer fits at the end and every live buffer slides down to the start
// (compaction). Buffers move, so the ID is a buffer's stable name and an
// address is good only until the next allocateBuffer on the same heap.
#pragma once
#include <cstdint>

#include "tavrin/datastruct/hashtable.h"
#include "tavrin/datastruct/linklist.h"
#include "tavrin/jni/export.h"

namespace tavrin::memory::heap {

class TAVRIN_EXPORT NativeHeap {
public:
    // One record per buffer, outside the arena: filed by ID in the table
    // (tag 0) and kept in allocation order in the list (tag 1).
    class TAVRIN_EXPORT NativeBuffer : public datastruct::Hashable<0>, public datastruct::Linkable<1> {
    public:
        NativeBuffer(unsigned int size, unsigned char* address) : size(size), address(address) {}

        unsigned int size;
        unsigned char* address;  // current first byte, inside [base, cursor)
    };

    // Throws jni::OutOfMemory (null message) when the arena cannot be had.
    explicit NativeHeap(unsigned int capacity);
    ~NativeHeap();
    NativeHeap(const NativeHeap&) = delete;
    NativeHeap& operator=(const NativeHeap&) = delete;

    // A new buffer of size bytes at the cursor, compacting first when it does
    // not fit there; jni::OutOfMemory when it does not fit even then (the
    // compaction stays, no ID is used). zero clears it; otherwise it holds
    // whatever the arena held.
    unsigned int allocateBuffer(unsigned int size, bool zero);

    // The buffer's current address, null for an ID this heap does not hold.
    unsigned char* getBufferAddress(unsigned int id);

    // Frees the buffer with that ID; an ID this heap does not hold is ignored.
    void deallocateBuffer(unsigned int id);
    void deallocateBuffer(NativeBuffer* buffer);

    // The next buffer ID, shared by every heap of the process so that IDs are
    // unique across heaps; wraps modulo 2^32 and is never reset.
    static unsigned int allocationCount;

    unsigned char* base;     // capacity bytes, owned
    unsigned int capacity;
    unsigned char* cursor;   // base <= cursor <= base + capacity
    datastruct::LinkList<NativeBuffer, 1> buffers;  // allocation order = address order
    datastruct::HashTable<NativeBuffer, 128, 0> table;  // bucket = ID & 127
    datastruct::LinkList<NativeBuffer, 1> spare;  // freed records, reused before new ones
    unsigned int lastid = 0;     // the ID this heap issued last
    bool issuedany = false;
    bool idsmayrepeat = false;   // an ID was issued that is not above the last one

private:
    // The record of a live ID. IDs rise until the process-wide count wraps, so
    // until then each is filed once and the newest-first search finds it; after
    // that the first one filed under the ID is the one that counts.
    NativeBuffer* lookup(unsigned int id) const {
        return idsmayrepeat ? table.find(id) : table.findLast(id);
    }

    // Free bytes after the cursor; the fit test compares with this so that no
    // request size can wrap it.
    unsigned int remaining() const { return capacity - static_cast<unsigned int>(cursor - base); }

    // Slides every live buffer down to the start of the arena, in list order.
    void compact();
};

static_assert(sizeof(NativeHeap::NativeBuffer) == 56);
static_assert(sizeof(datastruct::Hashable<0>) == 24);

}  // namespace tavrin::memory::heap

// The container instances of the buffer records live in libtavrin.so.
namespace tavrin::datastruct {
extern template class Linkable<0>;
extern template class Linkable<1>;
extern template class Hashable<0>;
extern template class LinkList<memory::heap::NativeHeap::NativeBuffer, 0>;
extern template class LinkList<memory::heap::NativeHeap::NativeBuffer, 1>;
extern template class HashTable<memory::heap::NativeHeap::NativeBuffer, 128, 0>;
}  // namespace tavrin::datastruct
