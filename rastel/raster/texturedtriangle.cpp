#include "rastel/raster/texturedtriangle.h"

#include <array>
#include <utility>

namespace rastel {

namespace {

// Mode word: bit 0 fog, bit 1 height blend, bit 2 colour only, bit 3 clamp,
// bits 4 and up the texel kind.
template <unsigned mode>
constexpr trianglesetup texturedmember() {
    constexpr buffers b = (mode & 4) != 0 ? buffers::colouronly : buffers::colourdepth;
    constexpr addressing address = (mode & 8) != 0 ? addressing::clamp : addressing::wrap;
    constexpr texel kind = static_cast<texel>(mode >> 4);
    return &drawtexturedtriangle<(mode & 1) != 0, (mode & 2) != 0, b, kind, address>;
}

template <unsigned... modes>
constexpr std::array<trianglesetup, sizeof...(modes)> texturedtable(std::integer_sequence<unsigned, modes...>) {
    return {texturedmember<modes>()...};
}

constexpr auto texturedmembers = texturedtable(std::make_integer_sequence<unsigned, 80>{});

}  // namespace

trianglesetup choosetexturedtriangle(bool fog, bool heightblend, buffers b, texel kind, addressing address) {
    unsigned mode = (fog ? 1u : 0u) | (heightblend ? 2u : 0u) | (b == buffers::colouronly ? 4u : 0u) |
                    (address == addressing::clamp ? 8u : 0u) | (static_cast<unsigned>(kind) << 4);
    return texturedmembers[mode];
}

trianglesetup choosetexturedtriangle(bool fog, bool heightblend, buffers b, int texturekind, bool wrapu, bool wrapv,
                                     bool translucent) {
    texel kind;
    if (texturekind == 2) kind = texel::texelalpha;   // the face's transparency is not used
    else if (texturekind == 1) kind = translucent ? texel::colourkeyconstalpha : texel::colourkey;
    else kind = translucent ? texel::constalpha : texel::opaque;
    return choosetexturedtriangle(fog, heightblend, b, kind, wrapu || wrapv ? addressing::wrap : addressing::clamp);
}

}  // namespace rastel
