// The ground: the native object of Java class `na`. A grid of `width` x
// `height` square tiles of one power-of-two size, with the per-vertex data of
// the whole grid, one slot per tile, the pool of 255 point lights and, with
// flag 0x10, the ground-wide shadow map and its per-tile dirty marks.
//
// Layout: x runs along the rows, z along them. Vertex (x, z), x in
// 0..width and z in 0..height, is element x * (height + 1) + z of every
// per-vertex array; tile (x, z) is element x * height + z of every per-tile
// array (the order in which the natives flatten Java's int[][] rows).
//
// Invariants (isvalid):
//   tilesize == 1 << tileshift, 0 <= tileshift <= 30
//   heights, normals hold (width + 1) * (height + 1) elements; shades too,
//     or no block once released
//   tiles holds width * height slots; a tile is owned by exactly one slot
//   every light node is in exactly one of freelights, usedlights, with
//     next->prev == node at every link
//   flag 0x10 <=> groundshadow != null <=> dirtytiles holds width * height
//     bytes, each 0 or 1; 0x20 => !0x10
//   a tile's square lies inside its strip: 4 <= shadowcolumn,
//     shadowcolumn + n <= 256, strip of n * 256 + 1 bytes
//   a tile's light record lies inside its block, count <= 4
#pragma once
#include <jni.h>

#include <cstdint>

#include "rastel/util/simd/float4.h"
#include "rastel/ground/genericground.h"
#include "rastel/ground/lightnode.h"
#include "rastel/util/memorymanager/alignedbuffer.h"
#include "rastel/util/memorymanager/allocatedmemory.h"
#include "rastel/util/memorymanager/poolstorage.h"

namespace rastel {

class memorymanager;
class groundshadow;
class visibilityrows;
struct tilescratch;
struct renderstate;

// One Java int[] of a tile's description: data null for Java's null.
struct tilearray {
    const int32_t* data;
    int32_t length;
};

// What Java gives for one complex tile: one entry per triangle corner, three
// corners per triangle, in this order of the arrays.
struct complextiledata {
    tilearray xs;            // tile-local x, 0 to tilesize
    tilearray ys;            // optional height offset
    tilearray zs;            // tile-local z
    tilearray blends;        // optional 16-bit height-blend offset
    tilearray colours;       // HSL code of the base colour, -1 for none
    tilearray mapcolours;    // optional HSL code of the top-down colour
    tilearray textures;      // texture id, -1 for none
    tilearray texturesizes;  // optional world size of one texture repeat
};

// The normals and shade bytes of a tile's four corners: (x, z), (x + 1, z),
// (x + 1, z + 1), (x, z + 1).
struct tilecorners {
    float4 normal[4];
    int32_t shade[4];
};

// Ground flags.
constexpr uint32_t groundtranslucenttypes = 0x08;  // texture types 4, 8, 9 blend at alpha 155
constexpr uint32_t groundkeepshadows = 0x10;       // ground-wide shadow map and dirty marks
constexpr uint32_t groundhidemarked = 0x20;        // textures marked hidden count as absent

// The processor's arithmetic shift right: the count is taken modulo 32.
inline int32_t shiftright(int32_t value, int32_t shift) { return value >> (shift & 31); }

// The ground's corners are lit at the sun's plain level.
constexpr float groundsunfactor = 1.0f;

// floor(log2 t) for t > 1, else 0: Java's tile size taken down to a power of two.
int32_t tileshiftof(int32_t javatilesize);

class ground {
public:
    // heights and lightheights: (width + 1) * (height + 1) values each, in
    // the vertex order above. Negative sizes raise IllegalArgumentException,
    // arrays past 31 bits OutOfMemory; a failure leaves nothing allocated.
    ground(memorymanager* memory, int32_t width, int32_t height, const int32_t* heights,
           const int32_t* lightheights, int32_t javatilesize, uint32_t flags);
    // Normals, the tiles (through their deleting destructors), the shadow
    // map, the dirty marks, shades, heights, the strip being filled, the slots.
    ~ground();
    ground(const ground&) = delete;
    ground& operator=(const ground&) = delete;

    // The one index of the grid for vertices and tiles.
    static int32_t gridindex(int32_t x, int32_t z, int32_t rowlength) { return x * rowlength + z; }
    int32_t vertexindex(int32_t x, int32_t z) const { return gridindex(x, z, height + 1); }
    int32_t tileindex(int32_t x, int32_t z) const { return gridindex(x, z, height); }
    bool isvertex(int32_t x, int32_t z) const { return x >= 0 && z >= 0 && x <= width && z <= height; }
    bool istile(int32_t x, int32_t z) const { return x >= 0 && z >= 0 && x < width && z < height; }

    // The tile in slot (x, z), or null for an empty slot;
    // ArrayIndexOutOfBoundsException outside the grid.
    genericground* tileat(int32_t x, int32_t z) const;

    // Height interpolated at world (x, z); 0 outside the grid.
    int32_t averageheight(int32_t x, int32_t z) const;
    // Height of vertex (x, z); ArrayIndexOutOfBoundsException outside the grid.
    int32_t vertexheight(int32_t x, int32_t z) const;
    // Shade byte of vertex (x, z) becomes the low byte of v when it is below
    // v. Nothing once the shades are released; outside the grid
    // ArrayIndexOutOfBoundsException.
    void raiseshade(int32_t x, int32_t z, int32_t v);
    // Frees the shade bytes: they are read only while tiles are built.
    void releasevertexbytes();

    // Shadows of objects at world (x, y, z), projected along the sun onto
    // the ground map; nothing without a shadow or a ground map.
    void addshadow(const shadow* object, int32_t x, int32_t y, int32_t z);
    void removeshadow(const shadow* object, int32_t x, int32_t y, int32_t z);
    // Before tile (x, z) is drawn: rebuilds its square when it is dirty and
    // points tileshadow and tileshadowshift at it (or nulls them).
    void buildtileshadowmap(genericground& tile, int32_t x, int32_t z);
    // A square for a tile in the strip being filled (a new strip when none is).
    void allocateatlasslot(allocatedmemory& strip, int32_t& column);

    // -- tile building
    // Builds the complex tile (x, z) from Java's description and puts it in
    // its slot (deleting the tile there once the new one stands). xs null or
    // empty builds nothing. Refused before anything changes: (x, z) outside
    // the grid or an array shorter than xs (ArrayIndexOutOfBoundsException),
    // zs, colours or textures null (NullPointerException), corners not a
    // multiple of 3 or above 255, or more than 256 distinct vertices
    // (IllegalArgumentException). A failed build leaves no scratch behind.
    void addcomplextile(int32_t x, int32_t z, const complextiledata& data, int32_t useblends, uint32_t tilecolour,
                        bool flag);
    // Index of the tile vertex at tile-local (localx, localz) in the
    // scratch's vertices: a corner, an earlier vertex at the same x and z,
    // or a new one (count grows).
    uint8_t addcachevertex(tilescratch& scratch, float localx, float localz, float originx, float originz,
                           int32_t yoffset, int32_t blend, int32_t& count);
    // The corner colour and the map colour of one triangle corner at
    // tile-local (a, e), into element `place` of the scratch colour blocks
    // that are there.
    void vertexcolour(tilescratch& scratch, int32_t code, int32_t mapcode, int16_t texture, int32_t a, int32_t e,
                      const tilecorners& corners, int32_t place);
    // colour (0x00RRGGBB) pulled toward grey and brightened as texture's
    // description says (the current context's cache; no description: as is).
    uint32_t textureblend(int16_t texture, int32_t lightness, uint32_t colour) const;
    // colour lit by the current context's sun through normal: 0xFFRRGGBB,
    // channels 4 to 252.
    static uint32_t sunlightcolour(const float4& normal, uint32_t colour);

    // -- top-down map: tile (x, z) of xfrom..xto-1 x zfrom..zto-1 in the
    // square of scale / 256 pixels a side whose left edge is at x0 + (x -
    // xfrom) * step and whose z = 0 edge is at y0 + (zto - zfrom) * scale /
    // 256 - (z - zfrom) * step, step = scale >> 8. The render state's context
    // must live (IllegalStateException).
    void drawtiles(renderstate& state, int32_t x0, int32_t y0, int32_t scale, int32_t xfrom, int32_t zfrom,
                   int32_t xto, int32_t zto, visibilityrows& rows);
    // The same over Java's byte[][] (pinned with the native's JNIEnv).
    void drawtiles(renderstate& state, int32_t x0, int32_t y0, int32_t scale, int32_t xfrom, int32_t zfrom,
                   int32_t xto, int32_t zto, jobjectArray visible);

    // -- point lights (groundlights.cpp)
    // Adds light `id` of this colour at world (x, y, z), reaching range -
    // tilesize / 2, to the tiles of its square whose entry in Java's mask is
    // not 0 (1: the whole tile; 3, 5: the half on one side of the
    // anti-diagonal; others: of the diagonal, the tile split and classified
    // first). Its intensity is 0 until the next setlightintensities. With all
    // 255 lights in use nothing happens. A null mask raises
    // NullPointerException, one shorter than lightmaskentries
    // ArrayIndexOutOfBoundsException, both before anything changes.
    void addlight(int32_t id, int32_t x, int32_t y, int32_t z, int32_t range, uint32_t colour, const int32_t* mask,
                  int64_t masklength);
    // The mask entries addlight reads for a light at (x, z) with this range.
    int64_t lightmaskentries(int32_t x, int32_t z, int32_t range) const;
    int32_t lightsinuse() const;
    // values[i] (clamped to 0..1, NaN as 0) x 256 becomes the intensity of
    // the i-th light in use, oldest first. Fewer values than lights in use:
    // ArrayIndexOutOfBoundsException, null: NullPointerException; nothing changes.
    void setlightintensities(const float* values, int64_t length);
    // Takes the oldest light with this id out of every tile; its node is
    // reused last. An unknown id does nothing.
    void removelight(int32_t id);

    // Walks every invariant above.
    bool isvalid() const;

    alignedbuffer<genericground*> tiles;
    allocatedmemory shadowatlas;       // the strip being filled; empty before the first square
    int32_t atlascolumn = 0;           // next free column in it
    memorymanager* memory;
    pooluse pool;                      // memory's storage record
    int32_t width, height;             // tiles along x and along z
    int32_t tilesize;                  // 1 << tileshift world units
    int32_t tileshift;
    uint32_t flags;
    allocatedmemory heights;           // int32 per vertex
    allocatedmemory normals;           // float4 (x, y, z, 1) per vertex
    allocatedmemory shades;            // uint8 per vertex; released after the tiles are built
    lightnode lightnodes[groundlights];
    lightnode freelights;              // list heads; nodes are taken from the end
    lightnode usedlights;              // newest light first
    rastel::groundshadow* groundshadow = nullptr;
    allocatedmemory dirtytiles;        // uint8 per tile, with groundshadow only

private:
    void computenormals(const int32_t* lightheights);
    void initiallights();
    // The tile in slot (x, z) ready for its first light, a half-tile one
    // along the given line: split (when it has triangles and the split fits)
    // and classified.
    genericground* preparehalftile(int32_t x, int32_t z, genericground* tile, bool alongsum);
    bool listsvalid() const;
    bool tilesvalid() const;
};

}  // namespace rastel
