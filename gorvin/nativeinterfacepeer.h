// The native record of a Java korvane3.graphics2.hw.NativeInterface: the
// shared colour table in the caller's channel order, the sun and ambient
// light, and per-texture blend and brighten factors; and shadeColour, which
// turns an HSL code, a lightness and a texture into a packed 24-bit colour.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gorvin/tableindex.h"
#include "gorvin/textureshade.h"

namespace gorvin {

// 0 blend and 0 brighten: the texture leaves the colour as it is.
struct TextureMetrics {
    uint8_t blend;     // weight out of 256 of a blend toward grey
    uint8_t brighten;  // channels scale by (256 + brighten) / 256
};
static_assert(sizeof(TextureMetrics) == 2);

struct NativeInterfacePeer {
    // Takes a reference to the BGR table when bgr is set, else the RGB one
    // (never given back: the table lives as long as the process), and a
    // metrics array of textureCount zero entries plus the one of no texture. Throws std::bad_alloc (also
    // for a negative count).
    NativeInterfacePeer(int32_t textureCount, bool bgr);
    ~NativeInterfacePeer();
    NativeInterfacePeer(const NativeInterfacePeer&) = delete;
    NativeInterfacePeer& operator=(const NativeInterfacePeer&) = delete;

    const uint32_t* colourTable;  // 65,535 entries, read only
    float sunDirection[3];
    float sunColour[3];  // multipliers of colour bits 16-23, 8-15, 0-7
    float ambient;
    float frontScale;    // light factor scale facing the sun (dot >= 0)
    float backScale;     // facing away (dot < 0)
    TextureMetrics* textureMetrics;  // owned, textureCount entries, then {0, 0} for no texture
    int32_t textureCount;            // bounds every texture id read
};
static_assert(offsetof(NativeInterfacePeer, sunDirection) == 8);
static_assert(offsetof(NativeInterfacePeer, textureMetrics) == 48);

constexpr uint16_t notexture = 0xFFFF;

// The colour blended toward grey and brightened by a texture's metrics; {0, 0}
// gives a 24-bit colour back unchanged. Branch-free: textureShadeFour with
// the one colour in lane 0.
inline uint32_t textureShade(TextureMetrics metrics, uint32_t colour, uint32_t lightness) {
    const __m128i factors = _mm_cvtsi32_si128(metrics.blend | metrics.brighten << 8);
    return static_cast<uint32_t>(
        _mm_cvtsi128_si32(textureShadeFour(_mm_cvtsi32_si128(static_cast<int32_t>(colour)), factors, lightness)));
}

// The table colour of hsl with its lightness bits scaled by lightness / 128
// (clamped to 2..126).
inline uint32_t tableColour(const NativeInterfacePeer& peer, uint16_t hsl, uint32_t lightness) {
    const __m128i entry = tableIndexEight(_mm_cvtsi32_si128(hsl), lightness);  // lane 0
    return peer.colourTable[static_cast<uint16_t>(_mm_cvtsi128_si32(entry))];
}

// A texture's metrics, {0, 0} for no texture (the entry after the last
// texture), indexed without a branch.
inline TextureMetrics textureMetricsOf(const NativeInterfacePeer& peer, uint16_t texture) {
    // A mask rather than a conditional: the compiler turns the conditional
    // into a jump around the load, which mispredicts on mixed faces.
    const uint32_t none = 0u - uint32_t{texture == notexture};
    const uint32_t entry = (texture & ~none) | (static_cast<uint32_t>(peer.textureCount) & none);
    return peer.textureMetrics[entry];
}

// The table colour, then blended toward grey and brightened by the texture's
// metrics. The texture must be notexture or below textureCount.
inline uint32_t shadeColour(const NativeInterfacePeer& peer, uint16_t hsl, uint32_t lightness,
                            uint16_t texture) {
    const uint32_t colour = tableColour(peer, hsl, lightness);
    if (texture == notexture) return colour;
    return textureShade(peer.textureMetrics[texture], colour, lightness);
}

}  // namespace gorvin
