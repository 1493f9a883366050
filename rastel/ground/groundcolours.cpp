// Colours of tile corners: HSL codes darkened by the shade bytes, pulled
// toward the texture's grey, and lit by the sun.
#include <xmmintrin.h>

#include <algorithm>

#include "rastel/util/simd/float4.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/tables.h"
#include "rastel/canvas/texturecache/textureinfo.h"
#include "rastel/ground/ground.h"
#include "rastel/ground/groundtextures.h"
#include "rastel/ground/tilenormal.h"
#include "rastel/ground/tilescratch.h"
#include "rastel/raster/vertexprep.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

namespace {

uint32_t channel(uint32_t colour, int c) { return (colour >> (8 * c)) & 0xFF; }

// The code with its lightness scaled by L / 128, limited to 2..126. The
// limits compare unsigned: a negative L (shades above 74) gives 126.
uint32_t darkened(int32_t code, int32_t lightness) {
    uint32_t l = static_cast<uint32_t>(((code & 0x7F) * lightness) >> 7);
    l = std::clamp<uint32_t>(l, 2, 126);
    return hsltable[(static_cast<uint32_t>(code) & 0xFF80) | l];
}

}  // namespace

uint32_t ground::sunlightcolour(const float4& n, uint32_t colour) {
    return sunlitcolour(requirecurrentcontext().sun(), n, colour, groundsunfactor);
}

uint32_t ground::textureblend(int16_t texture, int32_t lightness, uint32_t colour) const {
    if (texture == -1) return colour;
    const textureinfo* info = groundtextureinfo(currentcontext != nullptr ? currentcontext->textures : nullptr, texture);
    if (info == nullptr) return colour & 0xFFFFFF;  // no description: all its bytes 0
    uint32_t ch[3] = {channel(colour, 0), channel(colour, 1), channel(colour, 2)};
    if (info->greyblend != 0 && info->type != 4) {
        const uint32_t b = info->greyblend;
        const uint32_t grey = static_cast<uint32_t>(lightness) > 127 ? 0xFFFFFF : static_cast<uint32_t>(lightness) * 0x020202u;
        for (int c = 0; c < 3; ++c) ch[c] = (ch[c] * (256 - b) + channel(grey, c) * b) >> 8;
    }
    if (info->brightness != 0) {
        for (int c = 0; c < 3; ++c) ch[c] = std::min<uint32_t>(ch[c] * (info->brightness + 256u), 0xFFFF) >> 8;
    }
    return ch[0] | ch[1] << 8 | ch[2] << 16;
}

void ground::vertexcolour(tilescratch& scratch, int32_t code, int32_t mapcode, int16_t texture, int32_t a,
                          int32_t e, const tilecorners& corners, int32_t place) {
    const float4 normal = tilenormal(corners.normal, a, e, tilesize);
    const int corner = tilecorner(a, e, tilesize);
    int32_t shade;
    if (corner >= 0) {
        shade = corners.shade[corner];
    } else {
        const int32_t* b = corners.shade;
        const int32_t k = b[0] + (((b[1] - b[0]) * a) >> tileshift);
        const int32_t m = b[3] + (((b[2] - b[3]) * a) >> tileshift);
        shade = (k + (((m - k) * e) >> tileshift)) & 0xFF;
    }
    const int32_t lightness = 74 - shade;
    if (!scratch.colours.isnull()) {
        // Through the handle after the blend: a texture request may move the block.
        const uint32_t blended = textureblend(texture, lightness, darkened(code, lightness));
        scratch.colours.as<uint32_t>()[place] = blended;
    }
    if (!scratch.litcolours.isnull())
        scratch.litcolours.as<uint32_t>()[place] = sunlightcolour(normal, darkened(mapcode, lightness));
}

}  // namespace rastel
