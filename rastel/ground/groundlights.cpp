// The ground's point lights: each light's strength at the corners of the
// tiles it reaches is worked out once, when it is added, into the tiles'
// light records; intensities change separately, every frame if need be.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "rastel/ground/complexground.h"
#include "rastel/ground/ground.h"
#include "rastel/util/simd/simd.h"
#include "rastel/ground/splitground.h"
#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

namespace {

constexpr int64_t saturated = std::numeric_limits<int64_t>::max();

int64_t satmul(int64_t a, int64_t b) {
    int64_t r;
    return __builtin_mul_overflow(a, b, &r) ? saturated : r;
}

int64_t satadd(int64_t a, int64_t b) {
    int64_t r;
    return __builtin_add_overflow(a, b, &r) ? saturated : r;
}

// A light's square of tiles and how Java's mask runs over it. Entries are
// taken row by row (z outer, x inner): a row inside the grid takes one per
// tile of the grid, a row outside skips (last x - first x) entries. Rows
// after the grid's take none that are read, so only the part of the square
// inside the grid is visited and the rows below it are skipped at once.
struct lightsquare {
    lightsquare(const ground& g, int32_t x, int32_t z, int64_t r) {
        const int64_t x0 = (x - r) >> g.tileshift, x1 = (x + r) >> g.tileshift;
        const int64_t z0 = (z - r) >> g.tileshift, z1 = (z + r) >> g.tileshift;
        gx0 = std::max<int64_t>(x0, 0);
        gx1 = std::min<int64_t>(x1, g.width - 1);
        gz0 = std::max<int64_t>(z0, 0);
        gz1 = std::min<int64_t>(z1, g.height - 1);
        first = satmul(gz0 - z0, x1 - x0);
        rowentries = gx1 - gx0 + 1;
    }
    bool empty() const { return gx1 < gx0 || gz1 < gz0; }
    int64_t entry(int64_t x, int64_t z) const { return satadd(first, (z - gz0) * rowentries + (x - gx0)); }
    int64_t entries() const { return empty() ? 0 : satadd(entry(gx1, gz1), 1); }

    // f(tile x, tile z, mask entry) for every tile of the square inside the grid.
    template <class F>
    void walk(F f) const {
        if (empty()) return;
        for (int64_t tz = gz0; tz <= gz1; ++tz)
            for (int64_t tx = gx0; tx <= gx1; ++tx) f(static_cast<int32_t>(tx), static_cast<int32_t>(tz), entry(tx, tz));
    }

    int64_t gx0, gx1, gz0, gz1;  // the square's part inside the grid, ends included
    int64_t first;               // the entry of tile (gx0, gz0)
    int64_t rowentries;
};

// A tile's place in its record block is 16-bit and 0xFFFF means none: a
// light reaching more unlit tiles than that gets several blocks.
constexpr int32_t recordsperblock = 0xFFFF;

int64_t lightreach(const ground& g, int32_t range) { return static_cast<int64_t>(range) - (g.tilesize >> 1); }

}  // namespace

int32_t pointlightfalloff(const groundpoint& light, const groundpoint& vertex, const float4& normal, int64_t range) {
    const float lx = static_cast<float>(light.x - vertex.x), ly = static_cast<float>(light.y - vertex.y),
                lz = static_cast<float>(light.z - vertex.z);
    const float len = sqrtscalar((lz * lz + ly * ly) + lx * lx);
    const float r = static_cast<float>(range);
    // On the vertex the direction is undefined: full strength within reach.
    if (len == 0.0f) return r > 0.0f ? 256 : 0;
    const float q = len / r;
    const float att = std::max(1.0f - q * q, 0.0f);
    const float d = std::max(normal.z * (lz / len) + normal.y * (ly / len) + normal.x * (lx / len), 0.0f);
    const float v = std::min(d * att * 2.0f, 1.0f);
    return simd::truncatetoint(v * 256.0f);
}

int64_t ground::lightmaskentries(int32_t x, int32_t z, int32_t range) const {
    return lightsquare(*this, x, z, lightreach(*this, range)).entries();
}

int32_t ground::lightsinuse() const {
    int32_t n = 0;
    for (const lightnode* node = usedlights.next; node != &usedlights; node = node->next) ++n;
    return n;
}

void ground::addlight(int32_t id, int32_t x, int32_t y, int32_t z, int32_t range, uint32_t colour, const int32_t* mask,
                      int64_t masklength) {
    const int64_t r = lightreach(*this, range);
    const lightsquare square(*this, x, z, r);
    if (mask == nullptr) throw new NullPointerException();
    if (square.entries() > masklength) {
        const int64_t index = std::min<int64_t>(square.entries() - 1, std::numeric_limits<int32_t>::max());
        throw new ArrayIndexOutOfBoundsException(static_cast<int32_t>(index), static_cast<int32_t>(masklength));
    }
    if (isempty(freelights)) return;  // all 255 in use: the light is dropped

    // Records for the tiles that have none yet, placed before the light is
    // taken so that a failed allocation changes nothing.
    int32_t unlit = 0;
    square.walk([&](int32_t tx, int32_t tz, int64_t i) {
        const genericground* tile = tiles[tileindex(tx, tz)];
        if (mask[i] != 0 && tile != nullptr && tile->tilelights.isnull()) ++unlit;
    });
    std::vector<allocatedmemory> blocks;
    for (int32_t left = unlit; left > 0; left -= recordsperblock) {
        const int32_t n = std::min(left, recordsperblock);
        blocks.push_back(memory->allocatearray<sizeof(tilelightrecord), alignof(tilelightrecord)>(n));
        std::memset(blocks.back().data, 0, static_cast<size_t>(n) * sizeof(tilelightrecord));
    }

    lightnode* node = freelights.prev;
    unlinknode(node);
    linkfront(usedlights, node);
    node->id = id;
    node->colour = colour;
    node->intensity = 0;

    const groundpoint light{x, y, z};
    int32_t nextrecord = 0;
    square.walk([&](int32_t tx, int32_t tz, int64_t i) {
        const int32_t m = mask[i];
        genericground* tile = tiles[tileindex(tx, tz)];
        if (m == 0 || tile == nullptr) return;
        const int32_t cornerx[4] = {tx, tx, tx + 1, tx + 1}, cornerz[4] = {tz, tz + 1, tz + 1, tz};
        uint16_t strength[4];
        for (int32_t c = 0; c < 4; ++c) {
            const int32_t v = vertexindex(cornerx[c], cornerz[c]);
            const groundpoint vertex{static_cast<int64_t>(cornerx[c]) * tilesize, heights.as<int32_t>()[v],
                                     static_cast<int64_t>(cornerz[c]) * tilesize};
            strength[c] = static_cast<uint16_t>(pointlightfalloff(light, vertex, normals.as<float4>()[v], r));
        }
        if ((strength[0] | strength[1] | strength[2] | strength[3]) == 0) return;
        if (tile->tilelights.isnull()) {
            // No more records than the first walk counted, should the JVM
            // have pinned the mask in place and Java rewritten it in ia.l.
            if (nextrecord >= unlit) return;
            if (m != 1) tile = preparehalftile(tx, tz, tile, m == 3 || m == 5);
            tile->tilelights = blocks[nextrecord / recordsperblock];
            tile->lightindex = static_cast<uint16_t>(nextrecord % recordsperblock);
            ++nextrecord;
        }
        tilelightrecord& record = tile->tilelights.as<tilelightrecord>()[tile->lightindex];
        if (record.count >= lightspertile) return;  // a fifth light is not stored
        for (int32_t c = 0; c < 4; ++c) record.strength[c][record.count] = strength[c];
        record.nodes[record.count] = node;
        record.masks[record.count] = static_cast<uint8_t>(m);
        ++record.count;
    });
}

genericground* ground::preparehalftile(int32_t x, int32_t z, genericground* tile, bool alongsum) {
    complexground* complex = tile->ascomplex();
    if (complex == nullptr) return tile;
    if (complex->hastriangles()) {
        // A split tile whose lights have all gone is kept on its own line and
        // cut from its source again on the other.
        splitground* split = complex->assplit();
        if (split == nullptr || split->alongsum != alongsum) {
            complexground& source = split != nullptr ? *split->source : *complex;
            const float originx = static_cast<float>(x << tileshift), originz = static_cast<float>(z << tileshift);
            if (splitground::countsplit(source, originx, originz, alongsum).vertexbound <= splitground::vertexlimit) {
                auto made = std::make_unique<splitground>(&source, *this, originx, originz, alongsum);
                if (split != nullptr) {
                    split->releasesource();
                    delete split;
                }
                complex = made.release();
                tiles[tileindex(x, z)] = complex;
                // Its shadow square is made at the next draw.
                if (!dirtytiles.isnull()) dirtytiles.as<uint8_t>()[tileindex(x, z)] = 1;
            }
        }
    }
    complex->classifytriangles(memory, *this, x, z, alongsum);
    return complex;
}

void ground::setlightintensities(const float* values, int64_t length) {
    const int32_t inuse = lightsinuse();
    if (inuse == 0) return;
    if (values == nullptr) throw new NullPointerException();
    if (length < inuse)
        throw new ArrayIndexOutOfBoundsException(static_cast<int32_t>(std::max<int64_t>(length, 0)),
                                                 static_cast<int32_t>(length));
    const __m128 zero = _mm_setzero_ps(), one = _mm_set_ss(1.0f);
    int32_t i = 0;
    for (lightnode* node = usedlights.prev; node != &usedlights; node = node->prev, ++i) {
        // max first: a NaN value becomes 0.
        const float v = _mm_cvtss_f32(_mm_min_ss(_mm_max_ss(_mm_set_ss(values[i]), zero), one));
        node->intensity = static_cast<uint16_t>(simd::truncatetoint(v * 256.0f));
    }
}

void ground::removelight(int32_t id) {
    lightnode* node = usedlights.prev;
    while (node != &usedlights && node->id != id) node = node->prev;
    if (node == &usedlights) return;
    unlinknode(node);
    linkfront(freelights, node);
    for (int32_t t = 0; t < tiles.count; ++t) {
        genericground* tile = tiles[t];
        if (tile == nullptr || tile->tilelights.isnull()) continue;
        tilelightrecord& record = tile->tilelights.as<tilelightrecord>()[tile->lightindex];
        const int32_t j = static_cast<int32_t>(std::find(record.nodes, record.nodes + record.count, node) - record.nodes);
        if (j == record.count) continue;
        if (record.count == 1) {
            tile->tilelights.release();  // a split tile stays split
            tile->lightindex = 0xFFFF;
            continue;
        }
        for (int32_t k = j; k + 1 < record.count; ++k) {
            for (int32_t c = 0; c < 4; ++c) record.strength[c][k] = record.strength[c][k + 1];
            record.nodes[k] = record.nodes[k + 1];
            record.masks[k] = record.masks[k + 1];
        }
        --record.count;
    }
}

}  // namespace rastel
