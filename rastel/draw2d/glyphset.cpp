/*
 * Releases the set's metric blocks and looks glyphs up, checking the Java index and every metric
 * array before a draw reads them.
 */
#include "rastel/draw2d/glyphset.h"

namespace rastel {

glyphset::~glyphset() {
    xoffsets.release();
    yoffsets.release();
    heights.release();
    widths.release();
}

paletteglyphset::~paletteglyphset() {
    xoffsets.release();
    yoffsets.release();
    heights.release();
    widths.release();
    palette.release();
}

std::optional<glyph> glyphset::find(int32_t javaindex) const {
    // Only the low 16 bits count, read as signed: 0x1FFFF becomes -1 and is refused.
    const int32_t n = static_cast<int16_t>(javaindex);
    if (n < 0 || n >= images.count) return std::nullopt;
    for (const allocatedmemory* metric : {&widths, &heights, &yoffsets, &xoffsets})
        if (uint32_t(n) >= metric->count<4>()) return std::nullopt;
    const glyph g{images[n].as<uint8_t>(), widths.as<int32_t>()[n], heights.as<int32_t>()[n],
                  xoffsets.as<int32_t>()[n], yoffsets.as<int32_t>()[n]};
    if (g.width < 0 || g.height < 0) return std::nullopt;
    // The product is taken in 64 bits, so two large int32 sizes cannot wrap past the check.
    if (int64_t{g.width} * g.height > int64_t{images[n].count<1>()}) return std::nullopt;
    return g;
}

}  // namespace rastel
