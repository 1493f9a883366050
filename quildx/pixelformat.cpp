/*
 * Maps a Direct3D format to its bytes per pixel for the transfers' row-length check: 4, 2 or 1 for
 * the listed formats, and 0 for any other.
 */
#include "quildx/pixelformat.h"

namespace quildx {

using namespace d3d9;

uint32_t bytesperpixel(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_D32:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8: return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_D16: return 2;
    case D3DFMT_A8:
    case D3DFMT_L8: return 1;
    default: return 0;
    }
}

}  // namespace quildx
