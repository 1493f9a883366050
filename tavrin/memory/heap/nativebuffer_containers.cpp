// The container instances that hold the heap's buffer records, exported from
// libtavrin.so with the heap's class interface.
#include "tavrin/memory/heap/nativeheap.h"

namespace tavrin::datastruct {
template class Linkable<0>;
template class Linkable<1>;
template class Hashable<0>;
template class LinkList<memory::heap::NativeHeap::NativeBuffer, 0>;
template class LinkList<memory::heap::NativeHeap::NativeBuffer, 1>;
template class HashTable<memory::heap::NativeHeap::NativeBuffer, 128, 0>;
}  // namespace tavrin::datastruct
