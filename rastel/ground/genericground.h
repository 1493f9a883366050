// The base of every ground tile: what the ground's own code reads and writes
// on any tile (vertices, corner colours, textures, the tile's shadow map and
// point-light record, flags), and the operations through which the ground,
// the render state's terrain draws and the natives drive a tile.
#pragma once
#include <cstdint>

#include "rastel/util/memorymanager/allocatedmemory.h"

namespace rastel {

class complexground;
class ground;
struct shadow;
struct renderstate;

// Tile flags.
constexpr uint8_t tileflagged = 0x01;      // Java's boolean: makes the flags non-zero
constexpr uint8_t tilemaponly = 0x02;      // every triangle map-only: the 3D draw skips the tile
constexpr uint8_t tiletranslucent = 0x08;  // a first texture of type 4, 8 or 9 on a 0x08 ground

class genericground {
public:
    explicit genericground(uint32_t flags);
    // Handles go in the reverse order of the fields (tilelights first,
    // shadowstrip last); a block shared with other tiles stays while any holds it.
    virtual ~genericground();
    genericground(const genericground&) = delete;
    genericground& operator=(const genericground&) = delete;

    // Fills the tile's projected triangles with 1 into the shadow's bytes.
    virtual void rendershadow(ground& owner, int32_t x, int32_t z, shadow* target) = 0;
    // Draws the tile into the current render target.
    virtual void draw(renderstate* state, ground& owner, int32_t x, int32_t z) = 0;
    // Draws the tile flat on the top-down map at (screenx, screeny), `size` pixels a side.
    virtual void drawtopdown(renderstate* state, ground& owner, int32_t x, int32_t z, float screenx,
                             float screeny, float size) = 0;
    // The tile's outline in tile-local shadow texels: in `given` when its map
    // holds n x n bytes (cleared first), else in a new shadow of the ground's
    // arena; null for a tile whose flags are 0. n = tilesize >> shadowshift.
    virtual shadow* getshadow(ground& owner, int32_t x, int32_t z, shadow* given);
    // This tile as a complex one (kinds of triangles, lights split it), or null.
    virtual complexground* ascomplex() { return nullptr; }

    allocatedmemory shadowstrip;   // shares the strip holding this tile's shadow square
    int32_t shadowcolumn = 0;      // first column of the square in the strip
    allocatedmemory vertices;      // float4 (x, y, z, 1) per vertex; 0 to 3 are the corners
    allocatedmemory blendoffsets;  // optional, uint16 per vertex
    allocatedmemory cornercolours; // uint32 0x00RRGGBB per triangle corner
    allocatedmemory mapcolours;    // optional, uint32 per triangle corner, sun-lit
    allocatedmemory textureids;    // int16 per texture use
    allocatedmemory texturescales; // 12-byte texturescale records
    uint8_t* tileshadow = nullptr; // texel (0, 0) of the square, rows 256 bytes apart; null without
    int32_t tileshadowshift = 0;   // mapping coordinate >> shift = shadow texel; 0 without a square
    uint8_t tileflags;
    allocatedmemory tilelights;    // shares a block of tilelightrecord; empty while unlit
    uint16_t lightindex = 0;       // this tile's record in that block; 0xFFFF after its last light
};

// Tiles alive in the process (built and not yet deleted).
extern int32_t livetiles;

}  // namespace rastel
