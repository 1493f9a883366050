#include "rastel/raster/gouraudtriangle.h"

#include <array>
#include <utility>

namespace rastel {

namespace {

// Mode word: bit 0 fog, bit 1 height blend, bit 2 colour only, bit 3 constant alpha.
template <unsigned mode>
constexpr trianglesetup gouraudmember() {
    constexpr buffers b = (mode & 4) != 0 ? buffers::colouronly : buffers::colourdepth;
    constexpr alphamode alpha = (mode & 8) != 0 ? alphamode::constalpha : alphamode::opaque;
    return &drawgouraudtriangle<(mode & 1) != 0, (mode & 2) != 0, b, alpha>;
}

template <unsigned... modes>
constexpr std::array<trianglesetup, sizeof...(modes)> gouraudtable(std::integer_sequence<unsigned, modes...>) {
    return {gouraudmember<modes>()...};
}

constexpr auto gouraudmembers = gouraudtable(std::make_integer_sequence<unsigned, 16>{});

}  // namespace

trianglesetup choosegouraudtriangle(bool fog, bool heightblend, buffers b, alphamode alpha) {
    unsigned mode = (fog ? 1u : 0u) | (heightblend ? 2u : 0u) | (b == buffers::colouronly ? 4u : 0u) |
                    (alpha == alphamode::constalpha ? 8u : 0u);
    return gouraudmembers[mode];
}

}  // namespace rastel
