// A span mask, the native object of Java class `ua`: one horizontal span per
// row, as a start column and a length relative to the mask's corner. The two
// arrays live in a memory pool and move when it compacts; every draw reaches
// them through rows() and span(), never through the handles directly, so a
// mask whose arrays are shorter than its height stays harmless.
#pragma once
#include <jni.h>

#include <algorithm>
#include <cstdint>

#include "rastel/jni/binding.h"
#include "rastel/util/memorymanager/allocatedmemory.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

// Target columns [start, end) that one mask row lets through; empty when
// end <= start. 64-bit, so no placement can wrap.
struct maskspan {
    int64_t start;
    int64_t end;
    bool empty() const { return end <= start; }
};

// Which rows a draw may use: the sprite blits stop at the mask's height, the
// glyph, line and fill draws at the number of row-start entries.
enum class maskrows { height, rowstarts };

struct spanmask {
    int32_t width;              // the mask's rectangle, from Java; not compared with the spans
    int32_t height;
    allocatedmemory rowstart;   // int32 per row: first column, relative to the mask's left edge
    allocatedmemory rowlength;  // int32 per row: pixels in the span; 0 or less lets nothing through
    pooluse pool;               // the storage record of the manager of both arrays

    // Copies both pinned arrays into the manager (a null array gives no
    // entries). An allocation that fails releases what was copied.
    spanmask(memorymanager& manager, int32_t width, int32_t height,
             arrayelements<jint, pinmode::abort>& rowstarts, arrayelements<jint, pinmode::abort>& rowlengths);
    ~spanmask();
    spanmask(const spanmask&) = delete;
    spanmask& operator=(const spanmask&) = delete;

    // Mask rows 0 .. rows() - 1 may be read: the limit, cut to the entries of
    // both arrays; rows past the shorter array let nothing through.
    int32_t rows(maskrows limit) const {
        int64_t bound = limit == maskrows::height ? int64_t{height} : int64_t{rowstart.count<4>()};
        bound = std::min<int64_t>(bound, rowstart.count<4>());
        bound = std::min<int64_t>(bound, rowlength.count<4>());
        return static_cast<int32_t>(std::max<int64_t>(bound, 0));
    }

    // The target columns row k (0 <= k < rows()) lets through with the mask's
    // left edge at maskx.
    maskspan span(int32_t k, int32_t maskx) const {
        int64_t start = int64_t{maskx} + rowstart.as<int32_t>()[k];
        return {start, start + std::max(rowlength.as<int32_t>()[k], 0)};
    }
};

}  // namespace rastel
