// Ordinary (cached) stores of one 32-bit value over a run of elements. A
// filled frame is read again at once, by the next draw or the presentation,
// so it should stay in the caches rather than go round memory.
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "rastel/canvas/wordgroups.h"

namespace rastel {

// Single-element stores up to the first 16-byte boundary (never more than
// the run), then aligned 16-byte groups (64 bytes a turn while they last),
// then single elements.
inline void fillrun(uint32_t* run, int64_t count, uint32_t value) {
    int64_t i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(run + i) & 15) != 0; ++i) run[i] = value;
    const __m128i four = _mm_set1_epi32(int(value));
    walkwordgroups(
        i, count, [&](int64_t k) { _mm_store_si128(reinterpret_cast<__m128i*>(run + k), four); },
        [&](int64_t k) { run[k] = value; });
}

}  // namespace rastel
