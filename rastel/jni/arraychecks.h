// Range checks of Java arrays made before they are pinned, for natives that
// read rows of a Java array, fill a Java int[4] (clip, viewport, trims) or
// read a 4x4 matrix.
#pragma once
#include <jni.h>

#include <cstdint>
#include <cstring>

#include "rastel/jni/binding.h"

namespace rastel {

// Rows r = 0 .. rows - 1 of count elements from first + r * scanline must lie
// within an array of `length` elements, else ArrayIndexOutOfBoundsException.
// The rows form an arithmetic run, so its first and last decide, for either
// sign of scanline. Nothing is read when count or rows is 0 or less.
inline void checkrows(int64_t length, int64_t first, int64_t scanline, int32_t count, int32_t rows) {
    if (count <= 0 || rows <= 0) return;
    checkrange(first, count, length);
    checkrange(first + int64_t(rows - 1) * scanline, count, length);
}

// Pins an int[] that must hold at least four elements and hands its
// elements to body; null raises NullPointerException, a shorter array
// ArrayIndexOutOfBoundsException, both before the pin.
inline void withfour(jintArray array, auto&& body) {
    checkedpin<jint, pinmode::copyback> pinned(array, 4);
    body(pinned.elements);
}

// The 16 floats of a Java matrix, 16-byte aligned for vector loads.
struct alignas(16) matrix16 {
    float elements[16];
};

// Copies a float[] of at least 16 elements under a critical pin that ends at
// once; null raises NullPointerException, a shorter array
// ArrayIndexOutOfBoundsException, both before the pin.
inline matrix16 readmatrix16(jfloatArray array) {
    checkedpin<jfloat, pinmode::abort> pinned(array, 16);
    matrix16 matrix;
    std::memcpy(matrix.elements, pinned.elements, sizeof matrix.elements);
    return matrix;
}

}  // namespace rastel
