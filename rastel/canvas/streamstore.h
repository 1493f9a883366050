// Non-temporal stores of whole runs of 32-bit elements, for copies whose
// destination is not read again soon (saving or restoring a rectangle of a
// target), so that they do not push the working set out of the caches.
// Callers finish with _mm_sfence().
#pragma once
#include <emmintrin.h>

#include <cstdint>

namespace rastel {

// destination[i] = source[i] for i from 0 up to count - 1. Each group of four
// is loaded before it is stored, so runs may overlap when destination lies
// before source. Single-element stores up to the destination's first 16-byte
// boundary, then 16-byte stores of unaligned loads.
inline void streamcopy(uint32_t* destination, const uint32_t* source, int64_t count) {
    int64_t i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(destination + i) & 15) != 0; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(destination + i), int(source[i]));
    for (; i + 4 <= count; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        _mm_stream_si128(reinterpret_cast<__m128i*>(destination + i), four);
    }
    for (; i < count; ++i) _mm_stream_si32(reinterpret_cast<int*>(destination + i), int(source[i]));
}

}  // namespace rastel
