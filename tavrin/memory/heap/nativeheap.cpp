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
    std::free(base);
}

unsigned int NativeHeap::allocateBuffer(unsigned int size, bool zero) {
    if (size > remaining()) [[unlikely]] {
        compact();
        if (size > remaining()) throw jni::OutOfMemory();
    }
    const unsigned int id = allocationCount++;
    // A refused record leaves the ID used and the cursor where it was.
    NativeBuffer* buffer = new NativeBuffer(size, cursor);
    buffers.addToEnd(buffer);
    table.add(buffer, id);
    if (zero) std::memset(cursor, 0, size);
    cursor += size;
    return id;
}

unsigned char* NativeHeap::getBufferAddress(unsigned int id) {
    NativeBuffer* buffer = table.find(id);
    return buffer == nullptr ? nullptr : buffer->address;
}

void NativeHeap::deallocateBuffer(unsigned int id) {
    if (NativeBuffer* buffer = table.find(id)) deallocateBuffer(buffer);
}

void NativeHeap::deallocateBuffer(NativeBuffer* buffer) {
    static_cast<datastruct::Hashable<0>*>(buffer)->unlink();
    static_cast<datastruct::Linkable<1>*>(buffer)->unlink();
    delete buffer;
}

// Buffers are in address order, so each moves down (or stays) and is moved at
// most once; memmove because a buffer may slide over its own old bytes.
__attribute__((noinline, cold)) void NativeHeap::compact() {
    cursor = base;
    for (auto it = buffers.iterator(); it.current != nullptr; it.next()) {
        NativeBuffer* buffer = it.element();
        if (buffer->address > cursor) {
            std::memmove(cursor, buffer->address, buffer->size);
            buffer->address = cursor;
        }
        cursor += buffer->size;
    }
}

}  // namespace tavrin::memory::heap
