// Heap blocks for colour and depth buffers of Java-given sizes.
//
// The span fillers and fills read and write whole aligned 16-byte groups, so
// a block is width * height * 4 bytes rounded up to a multiple of 16.
#pragma once
#include <cstddef>
#include <cstdint>

namespace rastel {

// Bytes of a width x height block of 4-byte elements, rounded up to 16.
// Negative sizes raise IllegalArgumentException; more than 2^31 - 1 bytes
// (what a 32-bit byte count can hold) raises OutOfMemory.
size_t pixelblockbytes(int32_t width, int32_t height);

// An aligned block of pixelblockbytes(width, height); OutOfMemory when there
// is no memory. `what` names the block in the error's message.
void* allocatepixelblock(int32_t width, int32_t height, size_t alignment, const char* what);
void freepixelblock(void* block);

}  // namespace rastel
