// Copies between packed native memory that Java owns and the locked memory of
// a Direct3D resource, row by row with the lock's pitch.
#pragma once
#include <cstdint>

#include "platform/d3d9/d3d9.h"

namespace quildx {

enum class direction { upload, download };

// `rows` rows of `rowbytes`: packed back to back in `packed`, `pitch` apart in
// `locked`. Nothing when rows is 0 or less. The caller has checked that
// 0 <= rowbytes <= pitch.
void copyrows(direction way, uint8_t* locked, int32_t pitch, uint8_t* packed, int32_t rowbytes, int32_t rows);

// A whole transfer: lock, check the row length against the pitch, copy, and
// unlock on every path once the lock succeeded. Returns the lock's result, or
// D3DERR_INVALIDCALL for a row longer than the pitch (no copy then).
template <class Lock, class Unlock>
d3d9::HRESULT transferrect(direction way, int32_t rowbytes, int32_t rows, uint8_t* packed, Lock lock, Unlock unlock) {
    d3d9::D3DLOCKED_RECT locked{};
    d3d9::HRESULT hr = lock(&locked);
    if (d3d9::failed(hr)) return hr;
    if (rowbytes > locked.Pitch) hr = d3d9::D3DERR_INVALIDCALL;
    else copyrows(way, static_cast<uint8_t*>(locked.pBits), locked.Pitch, packed, rowbytes, rows);
    unlock();
    return hr;
}

template <class Lock, class Unlock>
d3d9::HRESULT transferbox(direction way, int32_t rowbytes, int32_t rows, int32_t slices, uint8_t* packed, Lock lock,
                          Unlock unlock) {
    d3d9::D3DLOCKED_BOX locked{};
    d3d9::HRESULT hr = lock(&locked);
    if (d3d9::failed(hr)) return hr;
    if (rowbytes > locked.RowPitch) {
        hr = d3d9::D3DERR_INVALIDCALL;
    } else if (rows > 0) {
        for (int32_t k = 0; k < slices; ++k)
            copyrows(way, static_cast<uint8_t*>(locked.pBits) + int64_t(k) * locked.SlicePitch, locked.RowPitch,
                     packed + int64_t(k) * rows * rowbytes, rowbytes, rows);
    }
    unlock();
    return hr;
}

}  // namespace quildx
