// Range checks of Java arrays made before they are pinned, for natives that
// read rows of a Java array or fill a Java int[4] (clip, viewport, trims).
#pragma once
#include <jni.h>

#include <cstdint>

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

}  // namespace rastel
