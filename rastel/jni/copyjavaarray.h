// Copies of pinned Java int[] and short[] into new blocks of an arena.
#pragma once
#include <jni.h>

#include <type_traits>

#include "rastel/jni/binding.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

// A block of the manager holding the n elements.
template <class T>
allocatedmemory copyjavaarray(const T* elements, jint n, memorymanager& manager) {
    static_assert(std::is_same_v<T, jint> || std::is_same_v<T, jshort>);
    allocatedmemory copy = manager.allocatearray<sizeof(T), sizeof(T)>(n);
    T* destination = copy.as<T>();
    for (jint i = 0; i < n; ++i) destination[i] = elements[i];
    return copy;
}

// An empty handle when the pin holds no Java array; otherwise a block of the
// manager with every element. The pin stays with its owner, which releases
// it without copy-back.
template <class T>
allocatedmemory copyjavaarray(arrayelements<T, pinmode::abort>& array, memorymanager& manager) {
    if (array.array == nullptr) return allocatedmemory();
    return copyjavaarray<T>(array.elements, array.length(), manager);
}

}  // namespace rastel
