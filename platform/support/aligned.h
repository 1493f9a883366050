// Aligned heap blocks: the one place the project asks for them.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace platform {

// Returns null on failure or when size overflows the rounding; alignment is a
// power of two of at least sizeof(void*). size is rounded up to a whole
// multiple of the alignment, as aligned_alloc requires.
inline void* alignedalloc(std::size_t size, std::size_t alignment) noexcept {
    if (size == 0) size = alignment;
    std::size_t rounded = (size + alignment - 1) & ~(alignment - 1);
    if (rounded < size) return nullptr;
    return std::aligned_alloc(alignment, rounded);
}

inline void alignedfree(void* block) noexcept { std::free(block); }

// A T built in an aligned block of its own alignment; null when there is no
// block. A constructor that throws gives the block back first.
template <class T, class... Args>
T* alignednew(Args&&... args) {
    void* block = alignedalloc(sizeof(T), alignof(T));
    if (block == nullptr) return nullptr;
    try {
        return new (block) T(std::forward<Args>(args)...);
    } catch (...) {
        alignedfree(block);
        throw;
    }
}

template <class T>
void aligneddelete(T* object) {
    object->~T();
    alignedfree(object);
}

}  // namespace platform
