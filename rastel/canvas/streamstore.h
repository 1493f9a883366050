// Copies of whole runs of 32-bit elements, with non-temporal stores for
// copies whose destination is not read again soon (saving or restoring a
// large rectangle of a target), so that they do not push the working set out
// of the caches, or with ordinary stores for runs the caches hold anyway.
// Streaming callers finish with _mm_sfence().
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "rastel/canvas/wordgroups.h"

namespace rastel {

// destination[i] = source[i] for i from 0 up to count - 1. Each group of four
// is loaded before it is stored, so runs may overlap when destination lies
// before source; both kinds of store go in the same order. Single-element
// stores up to the destination's first 16-byte boundary, then 16-byte stores
// of unaligned loads.
template <bool streaming>
inline void copywords(uint32_t* destination, const uint32_t* source, int64_t count) {
    auto one = [&](int64_t i) {
        if constexpr (streaming)
            _mm_stream_si32(reinterpret_cast<int*>(destination + i), int(source[i]));
        else
            destination[i] = source[i];
    };
    auto four = [&](int64_t i) {
        const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        if constexpr (streaming)
            _mm_stream_si128(reinterpret_cast<__m128i*>(destination + i), group);
        else
            _mm_store_si128(reinterpret_cast<__m128i*>(destination + i), group);
    };
    int64_t i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(destination + i) & 15) != 0; ++i) one(i);
    walkwordgroups(i, count, four, one);
}

}  // namespace rastel
