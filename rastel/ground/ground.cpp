/*
 * Builds the ground: after 64-bit size checks it allocates per-vertex heights, normals and shades,
 * threads the light nodes onto the free list, takes the tile size down to a power of two and, when
 * asked, makes the ground-wide shadow map with one dirty byte per tile, then derives normals from
 * the light heights. Lookups raise Java exceptions outside the grid; heights interpolate
 * bilinearly.
 */
#include "rastel/ground/ground.h"

#include <cstring>
#include <memory>

#include "rastel/util/simd/float4.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/ground/groundshadow.h"
#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

namespace {

// Element counts are taken in 64 bits; past 31 bits no block can hold them.
int32_t elementcount(int64_t count) {
    // Throws before anything is allocated: width 65535 by height 65537 gives 4294967295 elements,
    // past INT32_MAX, so OutOfMemory instead of a wrapped count.
    if (count > INT32_MAX) throw new OutOfMemory("native(SIA)");
    return static_cast<int32_t>(count);
}

int32_t tilecount(int32_t width, int32_t height) {
    if (width < 0 || height < 0) throw new IllegalArgumentException("Negative ground size");
    return elementcount(static_cast<int64_t>(width) * height);
}

[[noreturn]] void outsidegrid(int32_t x, int32_t z, int32_t xend, int32_t zend) {
    if (x < 0 || x >= xend) throw new ArrayIndexOutOfBoundsException(x, xend);
    throw new ArrayIndexOutOfBoundsException(z, zend);
}

}  // namespace

int32_t tileshiftof(int32_t javatilesize) {
    int32_t shift = 0;
    // 100 halves to 50, 25, 12, 6, 3, 1: shift 6 and tile size 64; 0, 1 and negative sizes give 0.
    for (int32_t t = javatilesize; t > 1; t >>= 1) ++shift;
    return shift;
}

ground::ground(memorymanager* memory_, int32_t width_, int32_t height_, const int32_t* heights_,
               const int32_t* lightheights, int32_t javatilesize, uint32_t flags_)
    : tiles(tilecount(width_, height_)),
      memory(memory_),
      width(width_),
      height(height_),
      tilesize(1),
      tileshift(0),
      flags(flags_) {
    joinstorage(pool, memory);
    const int32_t vertices = elementcount((static_cast<int64_t>(width) + 1) * (static_cast<int64_t>(height) + 1));
    heights = memory->allocatearray<4, 4>(vertices);
    normals = memory->allocatearray<16, 16>(vertices);
    shades = memory->allocatearray<1, 1>(vertices);

    initiallights();

    tileshift = tileshiftof(javatilesize);
    tilesize = 1 << tileshift;
    std::memcpy(heights.data, heights_, static_cast<size_t>(vertices) * 4);
    std::memset(shades.data, 0, static_cast<size_t>(vertices));

    // Hiding marked textures rules out the kept shadow map, so 0x20 never stands with 0x10.
    if (flags & groundhidemarked) flags &= ~groundkeepshadows;
    if (flags & groundkeepshadows) {
        // The shift of this moment holds for the ground's life. Squares of
        // more than 128 texels a side cannot be reached by the mapping
        // coordinates, and 0 texels is no square: no map then.
        const int32_t shift = requirecurrentcontext().shadowshift & 31;
        // Tilesize 128 with shift 2 gives 32-texel squares; a shift beyond tileshift gives 0 and
        // drops the map.
        const int32_t n = tilesize >> shift;
        if (n < 1 || n > maxtexelspertile) {
            flags &= ~groundkeepshadows;
        } else {
            // The map stays owned by unique_ptr until the dirty bytes are allocated, so if that
            // allocation throws the map is freed.
            auto map = std::make_unique<rastel::groundshadow>(memory, this, shift, n);
            dirtytiles = memory->allocatearray<1, 1>(tiles.count);
            if (tiles.count > 0) std::memset(dirtytiles.data, 0, static_cast<size_t>(tiles.count));
            groundshadow = map.release();
        }
    }

    computenormals(lightheights);
}

ground::~ground() {
    normals.release();
    // Tiles go through their virtual destructors; the null check covers a slot array that never
    // got a block.
    for (int32_t i = 0; i < tiles.count && tiles.elements != nullptr; ++i) {
        delete tiles[i];
        tiles[i] = nullptr;
    }
    delete groundshadow;
    groundshadow = nullptr;
    dirtytiles.release();
    shades.release();
    heights.release();
    shadowatlas.release();
    tiles.release();
}

void ground::initiallights() {
    for (lightnode& node : lightnodes) node = lightnode{nullptr, nullptr, 0, 0, 0};
    makeempty(freelights);
    makeempty(usedlights);
    // Node 0 ends up last: lights are taken from the end, so 0, 1, 2, ...
    for (lightnode& node : lightnodes) linkfront(freelights, &node);
}

// Inner vertices lean by the height differences of their neighbours;
// every edge vertex gets (0, 0, 0, 1).
void ground::computenormals(const int32_t* lightheights) {
    float4* normal = normals.as<float4>();
    const int32_t count = normals.count<16>();
    for (int32_t i = 0; i < count; ++i) normal[i] = float4(0.0f, 0.0f, 0.0f, 1.0f);
    auto light = [&](int32_t x, int32_t z) { return lightheights[vertexindex(x, z)]; };
    for (int32_t x = 1; x < width; ++x) {
        for (int32_t z = 1; z < height; ++z) {
            const int32_t dx = light(x + 1, z) - light(x - 1, z);
            const int32_t dz = light(x, z + 1) - light(x, z - 1);
            // Flat neighbours give len 256 and normal (0, -1, 0, 1); dx = 192, dz = 0 gives len
            // 320 and (0.6, -0.8, 0, 1).
            const float len = sqrtscalar((static_cast<float>(dx * dx) + static_cast<float>(dz * dz)) + 65536.0f);
            normal[vertexindex(x, z)] =
                float4(static_cast<float>(dx) / len, -256.0f / len, static_cast<float>(dz) / len, 1.0f);
        }
    }
}

int32_t ground::averageheight(int32_t x, int32_t z) const {
    const int32_t tx = x >> tileshift, tz = z >> tileshift;
    // A point on the grid's far edge, where tx equals width, also gets 0.
    if (tx < 0 || tz < 0 || tx > width - 1 || tz > height - 1) return 0;
    const int32_t fx = x & (tilesize - 1), fz = z & (tilesize - 1), s = tilesize;
    const int32_t* h = heights.as<int32_t>();
    // With tilesize 128, x = 192, z = 64: tx = 1, fx = fz = 64; heights 0 at (1, 0) and 128 at (2,
    // 0) give near 64, 256 at (1, 1) and (2, 1) give far 256, result (256*64 + 64*64) >> 7 = 160.
    const int32_t far = (h[vertexindex(tx, tz + 1)] * (s - fx) + h[vertexindex(tx + 1, tz + 1)] * fx) >> tileshift;
    const int32_t near = (h[vertexindex(tx + 1, tz)] * fx + h[vertexindex(tx, tz)] * (s - fx)) >> tileshift;
    return (far * fz + near * (s - fz)) >> tileshift;
}

genericground* ground::tileat(int32_t x, int32_t z) const {
    // outsidegrid always throws, so the slot is read only inside the grid.
    if (!istile(x, z)) outsidegrid(x, z, width, height);
    return tiles[tileindex(x, z)];
}

int32_t ground::vertexheight(int32_t x, int32_t z) const {
    if (!isvertex(x, z)) outsidegrid(x, z, width + 1, height + 1);
    return heights.as<int32_t>()[vertexindex(x, z)];
}

void ground::raiseshade(int32_t x, int32_t z, int32_t v) {
    if (!isvertex(x, z)) outsidegrid(x, z, width + 1, height + 1);
    if (shades.data == nullptr) return;
    uint8_t& shade = shades.as<uint8_t>()[vertexindex(x, z)];
    // Shades only rise: with 80 stored, v = 50 leaves it and v = 120 stores 120.
    if (static_cast<int32_t>(shade) < v) shade = static_cast<uint8_t>(v);
}

void ground::releasevertexbytes() { shades.release(); }

}  // namespace rastel
