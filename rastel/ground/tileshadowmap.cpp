// Shadows into the ground map, and each tile's own square rebuilt from it
// when a change touched the tile: the span fillers read the square.
#include <cstring>
#include <utility>

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/shadow.h"
#include "rastel/ground/ground.h"
#include "rastel/ground/groundshadow.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

namespace {

// Where the sun casts world point (x, y, z) on the ground, in shadow texels;
// 32-bit as every other projection of shadows.
struct sunpoint {
    int32_t x, z;
};

sunpoint project(int32_t x, int32_t y, int32_t z, int32_t shift) {
    const rendercontext& context = requirecurrentcontext();
    return {shiftright(x - ((y * context.shadowslopex) >> 8), shift),
            shiftright(z - ((y * context.shadowslopez) >> 8), shift)};
}

// 255 - 9k, k the non-zero map bytes among the texel and its four neighbours.
uint8_t squarevalue(const uint8_t* texel, int32_t mapwidth) {
    int32_t k = (texel[0] != 0) + (texel[-1] != 0) + (texel[1] != 0) + (texel[-mapwidth] != 0) +
                (texel[mapwidth] != 0);
    return static_cast<uint8_t>(255 - 9 * k);
}

}  // namespace

void ground::addshadow(const shadow* object, int32_t x, int32_t y, int32_t z) {
    if (object == nullptr || groundshadow == nullptr) return;
    sunpoint at = project(x, y, z, groundshadow->shadowshift);
    groundshadow->add(*object, at.x, at.z);
}

void ground::removeshadow(const shadow* object, int32_t x, int32_t y, int32_t z) {
    if (object == nullptr || groundshadow == nullptr) return;
    sunpoint at = project(x, y, z, groundshadow->shadowshift);
    groundshadow->subtract(*object, at.x, at.z);
}

void ground::buildtileshadowmap(genericground& tile, int32_t x, int32_t z) {
    uint8_t* dirty = dirtytiles.as<uint8_t>();
    if (dirty != nullptr && istile(x, z) && dirty[tileindex(x, z)] != 0) {
        dirty[tileindex(x, z)] = 0;
        if (tile.shadowstrip.isnull()) allocateatlasslot(tile.shadowstrip, tile.shadowcolumn);
        const int32_t n = groundshadow->texelspertile, mapwidth = groundshadow->width;
        tile.tileshadowshift = groundshadow->shadowshift - tileshift + 7;
        tile.tileshadow = tile.shadowstrip.as<uint8_t>() + tile.shadowcolumn;
        const uint8_t* map = groundshadow->bytes.as<uint8_t>();
        for (int32_t b = 0; b < n; ++b) {
            const uint8_t* row = map + static_cast<int64_t>(z * n + 1 + b) * mapwidth + (x * n + 1);
            uint8_t* square = tile.tileshadow + b * striprowbytes;
            for (int32_t a = 0; a < n; ++a) square[a] = squarevalue(row + a, mapwidth);
        }
    } else if (!tile.shadowstrip.isnull() && groundshadow != nullptr) {
        // The strip may have moved with its arena since the last draw.
        tile.tileshadowshift = groundshadow->shadowshift - tileshift + 7;
        tile.tileshadow = tile.shadowstrip.as<uint8_t>() + tile.shadowcolumn;
    } else {
        tile.tileshadowshift = 0;
        tile.tileshadow = nullptr;
    }
}

void ground::allocateatlasslot(allocatedmemory& strip, int32_t& column) {
    const int32_t n = groundshadow->texelspertile;
    if (shadowatlas.isnull()) {
        // Java, asked for room, may draw this ground's tiles and start a
        // strip itself: then that one is filled on and this block goes back.
        allocatedmemory fresh = memory->allocatearray<1, 1>(n * striprowbytes + 1);
        if (shadowatlas.isnull()) {
            std::memset(fresh.data, 0, static_cast<size_t>(n) * striprowbytes);
            shadowatlas = std::move(fresh);
            atlascolumn = firststripcolumn;
        }
    }
    strip = shadowatlas;
    column = atlascolumn;
    atlascolumn += n;
    if (atlascolumn + n > striprowbytes) shadowatlas.release();
}

}  // namespace rastel
