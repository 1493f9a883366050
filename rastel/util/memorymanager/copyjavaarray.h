// Copies of pinned Java int[] and short[] into new blocks of an arena.
#pragma once
#include <jni.h>

#include <type_traits>

#include "rastel/jni/binding.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

// An empty handle when the pin holds no Java array; otherwise a block of the
// manager with every element. The pin stays with its owner, which releases
// it without copy-back.
template <class T>
allocatedmemory copyjavaarray(arrayelements<T, pinmode::abort>& array, memorymanager& manager) {
    static_assert(std::is_same_v<T, jint> || std::is_same_v<T, jshort>);
    if (array.array == nullptr) return allocatedmemory();
    jint n = array.length();
    allocatedmemory copy = manager.allocatearray<sizeof(T), sizeof(T)>(n);
    T* destination = copy.as<T>();
    for (jint i = 0; i < n; ++i) destination[i] = array.elements[i];
    return copy;
}

}  // namespace rastel
