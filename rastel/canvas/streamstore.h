// Non-temporal stores of whole runs of 32-bit elements, so that filling or
// moving a frame does not push the working set out of the caches. Callers
// finish with _mm_sfence().
#pragma once
#include <emmintrin.h>

#include <cstdint>

namespace rastel {

// Single-element stores up to the first 16-byte boundary (never more than
// the run), 16-byte stores of four equal elements, single-element stores for
// the rest.
inline void streamfill(uint32_t* run, int64_t count, uint32_t value) {
    int64_t i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(run + i) & 15) != 0; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(run + i), int(value));
    const __m128i four = _mm_set1_epi32(int(value));
    for (; i + 4 <= count; i += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(run + i), four);
    for (; i < count; ++i) _mm_stream_si32(reinterpret_cast<int*>(run + i), int(value));
}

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

// element[i] = element[i + distance] for i from 0 up to count - 1 (the
// contents move toward the start); distance > 0.
inline void streammovedown(uint32_t* elements, int64_t count, int64_t distance) {
    streamcopy(elements, elements + distance, count);
}

// element[i + distance] = element[i] for i from count - 1 down to 0 (the
// contents move toward the end); distance > 0.
inline void streammoveup(uint32_t* elements, int64_t count, int64_t distance) {
    uint32_t* destination = elements + distance;
    int64_t i = count;
    for (; i > 0 && (reinterpret_cast<uintptr_t>(destination + i) & 15) != 0; --i)
        _mm_stream_si32(reinterpret_cast<int*>(destination + i - 1), int(elements[i - 1]));
    for (; i >= 4; i -= 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(elements + i - 4));
        _mm_stream_si128(reinterpret_cast<__m128i*>(destination + i - 4), four);
    }
    for (; i > 0; --i) _mm_stream_si32(reinterpret_cast<int*>(destination + i - 1), int(elements[i - 1]));
}

}  // namespace rastel
