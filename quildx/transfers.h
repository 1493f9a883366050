// Copies between packed native memory that Java owns and the locked memory of
// a Direct3D resource, row by row with the lock's pitch.
#pragma once
#include <cstdint>

#include "platform/d3d9/d3d9.h"

namespace quildx {

enum class direction { upload, download };

// The part of a resource level a transfer copies; 2D levels have z 0 and depth 1.
struct region {
    int32_t x, y, z, width, height, depth;
};
inline region flatregion(int32_t x, int32_t y, int32_t width, int32_t height) { return {x, y, 0, width, height, 1}; }
inline bool empty(const region& r) { return r.width == 0 || r.height == 0 || r.depth == 0; }

// The size and format of the level a region lies in.
struct levelextent {
    d3d9::UINT width, height, depth;
    d3d9::D3DFORMAT format;
};

// D3DERR_INVALIDCALL unless the region lies inside the level and `rowbytes`
// is 0 up to the region's width in bytes. For a format of unknown pixel size
// the row length is only checked against the lock's pitch, later.
d3d9::HRESULT checkregion(const region& r, const levelextent& level, int32_t rowbytes);

inline levelextent extentof(const d3d9::D3DSURFACE_DESC& d) { return {d.Width, d.Height, 1, d.Format}; }
inline levelextent extentof(const d3d9::D3DVOLUME_DESC& d) { return {d.Width, d.Height, d.Depth, d.Format}; }

// Describes the level and checks the region against it: S_OK when there is
// something to copy, S_FALSE for an empty region, else the failure.
template <class Desc, class Describe>
d3d9::HRESULT admit(const region& r, int32_t rowbytes, Describe describe) {
    Desc desc{};
    d3d9::HRESULT hr = describe(&desc);
    if (d3d9::FAILED(hr)) return hr;
    hr = checkregion(r, extentof(desc), rowbytes);
    if (d3d9::FAILED(hr)) return hr;
    return empty(r) ? d3d9::S_FALSE : d3d9::S_OK;
}

// `rows` rows of `rowbytes`: packed back to back in `packed`, `pitch` apart in
// `locked`. Nothing when rows is 0 or less. The caller has checked that
// 0 <= rowbytes <= pitch.
void copyrows(direction way, uint8_t* locked, int32_t pitch, uint8_t* packed, int32_t rowbytes, int32_t rows);

// A whole transfer: describe the level, check the region and the row length
// before locking, lock, check the row length against the pitch, copy, and
// unlock on every path once the lock succeeded. An empty region copies
// nothing and locks nothing. Returns the first failure of the description,
// the checks or the lock (D3DERR_INVALIDCALL for a refused region or row,
// nothing copied then), else S_OK.
template <class Describe, class Lock, class Unlock>
d3d9::HRESULT transferrect(direction way, const region& r, int32_t rowbytes, uint8_t* packed, Describe describe,
                           Lock lock, Unlock unlock) {
    d3d9::HRESULT hr = admit<d3d9::D3DSURFACE_DESC>(r, rowbytes, describe);
    if (hr != d3d9::S_OK) return hr == d3d9::S_FALSE ? d3d9::S_OK : hr;
    d3d9::RECT rect{r.x, r.y, r.x + r.width, r.y + r.height};
    d3d9::D3DLOCKED_RECT locked{};
    hr = lock(&locked, &rect);
    if (d3d9::FAILED(hr)) return hr;
    if (rowbytes > locked.Pitch) hr = d3d9::D3DERR_INVALIDCALL;
    else copyrows(way, static_cast<uint8_t*>(locked.pBits), locked.Pitch, packed, rowbytes, r.height);
    unlock();
    return hr;
}

// The same for a box of a volume: `depth` slices of packed rows, slice 0 first.
template <class Describe, class Lock, class Unlock>
d3d9::HRESULT transferbox(direction way, const region& r, int32_t rowbytes, uint8_t* packed, Describe describe,
                          Lock lock, Unlock unlock) {
    d3d9::HRESULT hr = admit<d3d9::D3DVOLUME_DESC>(r, rowbytes, describe);
    if (hr != d3d9::S_OK) return hr == d3d9::S_FALSE ? d3d9::S_OK : hr;
    d3d9::D3DBOX box{d3d9::UINT(r.x), d3d9::UINT(r.y), d3d9::UINT(r.x + r.width), d3d9::UINT(r.y + r.height),
                     d3d9::UINT(r.z), d3d9::UINT(r.z + r.depth)};
    d3d9::D3DLOCKED_BOX locked{};
    hr = lock(&locked, &box);
    if (d3d9::FAILED(hr)) return hr;
    if (rowbytes > locked.RowPitch) {
        hr = d3d9::D3DERR_INVALIDCALL;
    } else {
        for (int32_t k = 0; k < r.depth; ++k)
            copyrows(way, static_cast<uint8_t*>(locked.pBits) + int64_t(k) * locked.SlicePitch, locked.RowPitch,
                     packed + int64_t(k) * r.height * rowbytes, rowbytes, r.height);
    }
    unlock();
    return hr;
}

}  // namespace quildx
