/*
 * Checks a transfer region against its level and copies rows between packed memory and a locked
 * resource. The transfer templates call checkregion before locking and copyrows after the lock.
 */
#include "quildx/transfers.h"

#include <cstring>

#include "quildx/pixelformat.h"

namespace quildx {

namespace {

// Widening to int64 keeps start + size from overflowing. For example, start 10 and size 6 against
// limit 16 pass, while size 7 fails.
bool inside(int32_t start, int32_t size, d3d9::UINT limit) {
    return start >= 0 && size >= 0 && int64_t(start) + size <= int64_t(limit);
}

}  // namespace

d3d9::HRESULT checkregion(const region& r, const levelextent& level, int32_t rowbytes) {
    if (!inside(r.x, r.width, level.width) || !inside(r.y, r.height, level.height) ||
        !inside(r.z, r.depth, level.depth) || rowbytes < 0)
        return d3d9::D3DERR_INVALIDCALL;
    uint32_t bpp = bytesperpixel(level.format);
    // A bpp of 0 skips this check. Otherwise, for example, A8R8G8B8 with width 10 allows rowbytes
    // up to 40.
    if (bpp != 0 && int64_t(rowbytes) > int64_t(r.width) * bpp) return d3d9::D3DERR_INVALIDCALL;
    return d3d9::S_OK;
}

void copyrows(direction way, uint8_t* locked, int32_t pitch, uint8_t* packed, int32_t rowbytes, int32_t rows) {
    for (int32_t i = 0; i < rows; ++i) {
        uint8_t* resource = locked + int64_t(i) * pitch;
        uint8_t* memory = packed + int64_t(i) * rowbytes;
        if (way == direction::upload) std::memcpy(resource, memory, size_t(rowbytes));
        else std::memcpy(memory, resource, size_t(rowbytes));
    }
}

}  // namespace quildx
