#include "tavrin/memory/heap/nativeheap.h"

#include <cstdlib>
#include <cstring>

#include "tavrin/jni/exception.h"

namespace tavrin::memory::heap {

unsigned int NativeHeap::allocationCount = 0;

NativeHeap::NativeHeap(unsigned int capacity) : base(nullptr), capacity(capacity), cursor(nullptr) {
    // malloc(0) may give null; a heap of no bytes still needs a distinct base.
    base = static_cast<unsigned char*>(std::malloc(capacity == 0 ? 1 : capacity));
    if (base == nullptr) throw jni::OutOfMemory();
    cursor = base;
}

NativeHeap::~NativeHeap() {
    while (NativeBuffer* buffer = buffers.start()) deallocateBuffer(buffer);
    while (NativeBuffer* buffer = spare.start()) {
        static_cast<datastruct::Linkable<1>*>(buffer)->unlink();
        delete buffer;
    }
    std::free(base);
}

unsigned int NativeHeap::allocateBuffer(unsigned int size, bool zero) {
    if (size > remaining()) [[unlikely]] {
        compact();
        if (size > remaining()) throw jni::OutOfMemory();
    }
    const unsigned int id = allocationCount++;
    if (issuedany && id <= lastid) idsmayrepeat = true;
    lastid = id;
    issuedany = true;
    // A refused record leaves the ID used and the cursor where it was.
    NativeBuffer* buffer = spare.start();
    if (buffer != nullptr) {
        buffer->size = size;
        buffer->address = cursor;
    } else {
        buffer = new NativeBuffer(size, cursor);
    }
    buffers.addToEnd(buffer);  // leaves the spare list
    table.add(buffer, id);
    if (zero) std::memset(cursor, 0, size);
    cursor += size;
    return id;
}

unsigned char* NativeHeap::getBufferAddress(unsigned int id) {
    NativeBuffer* buffer = lookup(id);
    return buffer == nullptr ? nullptr : buffer->address;
}

void NativeHeap::deallocateBuffer(unsigned int id) {
    if (NativeBuffer* buffer = lookup(id)) deallocateBuffer(buffer);
}

void NativeHeap::deallocateBuffer(NativeBuffer* buffer) {
    static_cast<datastruct::Hashable<0>*>(buffer)->unlink();
    spare.addToEnd(buffer);  // leaves the buffer list
}

namespace {

// Moves bytes from source down to target (target < source), possibly onto
// their own old bytes. Short runs, the common case of a heap of small
// buffers, are copied here rather than through a call: front to back in
// 16-byte steps, each read before anything at or above it is written.
__attribute__((always_inline)) inline void slidedown(unsigned char* target, const unsigned char* source, size_t bytes) {
    if (bytes > 64) [[unlikely]] {
        std::memmove(target, source, bytes);
        return;
    }
    size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        unsigned char step[16];
        std::memcpy(step, source + i, 16);
        std::memcpy(target + i, step, 16);
    }
    for (; i < bytes; ++i) target[i] = source[i];
}

}  // namespace

// Buffers are in address order, so each moves down (or stays) and is moved at
// most once. Adjacent buffers move together, one slide per run, and a run is
// moved before the next is read: its new place ends at or below the next
// run's old start. Not cold: with many buffers this loop is the heap's
// longest operation.
__attribute__((noinline)) void NativeHeap::compact() {
    unsigned char* runsource = base;
    unsigned char* runtarget = base;
    unsigned char* place = base;
    size_t runbytes = 0;
    for (auto it = buffers.iterator(); it.current != nullptr; it.next()) {
        NativeBuffer* buffer = it.element();
        if (buffer->address != runsource + runbytes) {
            if (runtarget != runsource) slidedown(runtarget, runsource, runbytes);
            runsource = buffer->address;
            runtarget = place;
            runbytes = 0;
        }
        buffer->address = place;
        runbytes += buffer->size;
        place += buffer->size;
    }
    if (runtarget != runsource) slidedown(runtarget, runsource, runbytes);
    cursor = place;
}

}  // namespace tavrin::memory::heap
