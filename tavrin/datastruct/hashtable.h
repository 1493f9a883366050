// A fixed table of SIZE intrusive lists keyed by 64-bit keys: the bucket is
// the key's low word AND (SIZE - 1), so consecutive keys fall into different
// buckets. No element count, no allocation.
#pragma once
#include <cstdint>

#include "tavrin/datastruct/linklist.h"

namespace tavrin::datastruct {

template <class T, int SIZE, int N>
class TAVRIN_EXPORT HashTable {
    static_assert(SIZE > 0 && (SIZE & (SIZE - 1)) == 0, "SIZE is a power of two");

public:
    HashTable() = default;

    // Files the element under key at the end of its bucket, leaving any list
    // of tag N it was in.
    void add(T* element, uint64_t key) {
        static_cast<Hashable<N>*>(element)->key = key;
        buckets[bucket(key)].addToEnd(element);
    }

    // The first element added under key (both halves compared), or null.
    T* find(uint64_t key) const {
        for (auto it = buckets[bucket(key)].iterator(); it.current != nullptr; it.next()) {
            T* element = it.element();
            if (static_cast<const Hashable<N>*>(element)->key == key) return element;
        }
        return nullptr;
    }

    // The last element added under key, searched from the bucket's end. Where
    // every key is filed once this is the one element, found soonest when it
    // is recent (new keys go to the end).
    T* findLast(uint64_t key) const {
        const LinkList<T, N>& list = buckets[bucket(key)];
        for (T* element = list.last(); element != nullptr; element = list.before(element)) {
            if (static_cast<const Hashable<N>*>(element)->key == key) return element;
        }
        return nullptr;
    }

    LinkList<T, N> buckets[SIZE];

private:
    static unsigned int bucket(uint64_t key) {
        return static_cast<uint32_t>(key) & static_cast<uint32_t>(SIZE - 1);
    }
};

}  // namespace tavrin::datastruct
