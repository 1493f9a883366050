// A counted array of small values in an aligned heap block, zeroed at
// creation: the ground's table of tile pointers and its temporary arrays.
// Pointers take 8 bytes here, so the element type is a parameter.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/heapstorage.h"

namespace rastel {

template <class T = int32_t>
class alignedbuffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    alignedbuffer() = default;
    // `count` zero elements. Raises OutOfMemory "native(SIA)" when the block
    // cannot be had (or its size passes 31 bits), IllegalArgumentException
    // for a negative count.
    explicit alignedbuffer(int32_t count) {
        if (count < 0) throw new IllegalArgumentException("negative element count");
        int64_t bytes = static_cast<int64_t>(count) * static_cast<int64_t>(sizeof(T));
        void* block = bytes <= INT32_MAX ? heapallocate(static_cast<std::size_t>(bytes), alignment) : nullptr;
        if (block == nullptr) throw new OutOfMemory("native(SIA)");
        std::memset(block, 0, static_cast<std::size_t>(bytes));
        elements = static_cast<T*>(block);
        this->count = count;
    }
    ~alignedbuffer() { release(); }
    alignedbuffer(const alignedbuffer&) = delete;
    alignedbuffer& operator=(const alignedbuffer&) = delete;
    alignedbuffer(alignedbuffer&& other) noexcept : count(other.count), elements(other.elements) {
        other.elements = nullptr;
    }
    alignedbuffer& operator=(alignedbuffer&& other) noexcept {
        if (this != &other) {
            release();
            count = other.count;
            elements = other.elements;
            other.elements = nullptr;
        }
        return *this;
    }

    // Frees the block once; count keeps its value.
    void release() {
        if (elements != nullptr) heaprelease(elements);
        elements = nullptr;
    }

    T& operator[](int32_t index) { return elements[index]; }
    const T& operator[](int32_t index) const { return elements[index]; }

    int32_t count = 0;
    T* elements = nullptr;

private:
    static constexpr std::size_t alignment = alignof(T) < 8 ? 8 : alignof(T);
};

}  // namespace rastel
