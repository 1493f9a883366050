// The aligned heap blocks of the memory manager (arenas, handle arrays,
// aligned buffers) come from one replaceable set of functions, so tests can
// force an arena to move when it grows, or an allocation to fail (Linux
// overcommit makes a real failure untestable).
#pragma once
#include <cstddef>

namespace rastel {

struct heapstorage {
    // A block of `bytes` at `alignment` (a power of two, at least 8), or null.
    void* (*allocate)(std::size_t bytes, std::size_t alignment);
    // The block enlarged to `bytes`, keeping its first `keep` bytes; may move
    // it. Null on failure, and `block` is then untouched.
    void* (*reallocate)(void* block, std::size_t keep, std::size_t bytes, std::size_t alignment);
    void (*release)(void* block);
};

// The functions in use; `systemheapstorage` unless a test replaced them.
extern const heapstorage* currentheapstorage;
extern const heapstorage systemheapstorage;

// Installs `storage` for the length of one scope (tests).
class heapstoragescope {
public:
    explicit heapstoragescope(const heapstorage& storage) : saved(currentheapstorage) {
        currentheapstorage = &storage;
    }
    ~heapstoragescope() { currentheapstorage = saved; }
    heapstoragescope(const heapstoragescope&) = delete;
    heapstoragescope& operator=(const heapstoragescope&) = delete;

private:
    const heapstorage* saved;
};

inline void* heapallocate(std::size_t bytes, std::size_t alignment) {
    return currentheapstorage->allocate(bytes, alignment);
}
inline void* heapreallocate(void* block, std::size_t keep, std::size_t bytes, std::size_t alignment) {
    return currentheapstorage->reallocate(block, keep, bytes, alignment);
}
inline void heaprelease(void* block) { currentheapstorage->release(block); }

}  // namespace rastel
