#include "rastel/util/memorymanager/heapstorage.h"

#include <cstring>

#include "platform/support/aligned.h"

namespace rastel {
namespace {

void* systemallocate(std::size_t bytes, std::size_t alignment) {
    return platform::alignedalloc(bytes, alignment);
}

// There is no aligned realloc: a new block takes the bytes in use. Only the
// used prefix is copied; what lies behind it is free space nobody reads.
void* systemreallocate(void* block, std::size_t keep, std::size_t bytes, std::size_t alignment) {
    void* moved = platform::alignedalloc(bytes, alignment);
    if (moved == nullptr) return nullptr;
    if (keep != 0) std::memcpy(moved, block, keep);
    platform::alignedfree(block);
    return moved;
}

void systemrelease(void* block) { platform::alignedfree(block); }

}  // namespace

const heapstorage systemheapstorage{systemallocate, systemreallocate, systemrelease};
const heapstorage* currentheapstorage = &systemheapstorage;

}  // namespace rastel
