// Walks a whole NativeHeap and checks every invariant: list order is address
// order, buffers do not overlap and lie in [base, cursor), and the table files
// exactly the listed buffers, each in the bucket of its ID.
#pragma once
#include <gtest/gtest.h>

#include "tavrin/memory/heap/nativeheap.h"

inline void expectvalidheap(const tavrin::memory::heap::NativeHeap& heap) {
    using Buffer = tavrin::memory::heap::NativeHeap::NativeBuffer;
    ASSERT_LE(heap.base, heap.cursor);
    ASSERT_LE(heap.cursor, heap.base + heap.capacity);
    const unsigned char* end = heap.base;
    size_t listed = 0;
    for (auto it = heap.buffers.iterator(); it.current != nullptr; it.next()) {
        const Buffer* buffer = it.element();
        ASSERT_LE(end, buffer->address) << "overlap or out of order";
        end = buffer->address + buffer->size;
        ASSERT_LE(end, heap.cursor);
        const uint64_t key = static_cast<const tavrin::datastruct::Hashable<0>*>(buffer)->key;
        ASSERT_EQ(0u, key >> 32);
        ASSERT_EQ(buffer, heap.table.find(key));
        ++listed;
    }
    size_t filed = 0;
    for (unsigned int b = 0; b < 128; ++b) {
        for (auto it = heap.table.buckets[b].iterator(); it.current != nullptr; it.next()) {
            ASSERT_EQ(b, static_cast<const tavrin::datastruct::Hashable<0>*>(it.element())->key & 127);
            ++filed;
        }
    }
    ASSERT_EQ(listed, filed);
}
