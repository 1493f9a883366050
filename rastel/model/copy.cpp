// Copies of a model: every array the copy may not change is shared with the
// source; the others are taken privately via the spare's blocks, so that
// copies made again and again into the same models allocate nothing.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "rastel/model/functionmask.h"
#include "rastel/model/model.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {
namespace {

// The bracket of the manager's allocation hooks; none without a manager.
class allocationrun {
public:
    explicit allocationrun(memorymanager* manager) : manager(manager) {
        if (manager != nullptr) manager->beginallocation();
    }
    ~allocationrun() {
        if (manager != nullptr) manager->endallocation();
    }
    allocationrun(const allocationrun&) = delete;
    allocationrun& operator=(const allocationrun&) = delete;

private:
    memorymanager* manager;
};

// An element type of the arena's arrays: its size, and the typed
// allocation, count and copy that go with its size and alignment.
struct elementkind {
    uint32_t bytes;
    allocatedmemory (*allocate)(memorymanager& manager, int32_t count);
    uint32_t (allocatedmemory::*count)() const;
    void (*copy)(int32_t count, allocatedmemory& to, const allocatedmemory& from);
};

template <uint32_t bytes, uint32_t alignment>
constexpr elementkind elements{
    bytes, [](memorymanager& manager, int32_t count) { return manager.allocatearray<bytes, alignment>(count); },
    &allocatedmemory::count<bytes>, &allocatedmemory::copyelements<bytes>};

// What a private array is filled with.
enum class filling : uint8_t {
    whole,           // the source's elements; without them the spare keeps its block and the copy has none
    wholeifpresent,  // the same, but without them the copy has none and the spare is left alone
    opaque,          // the source's alphas, or all zero (opaque) without them
    screenstate,     // the state of each billboardscreen, not what the last draw wrote
};

// Derived data the source computes before the copy shares or takes it:
// colours when the copy will be lit, normals also when it changes its own.
void colourswhenlit(model& source, bool /*privately*/, bool preparelighting) {
    if (preparelighting && source.facecolours.isnull()) source.calculatecolours();
}
void normalswhenneeded(model& source, bool privately, bool preparelighting) {
    if ((privately || preparelighting) && source.normals.isnull()) source.calculatenormals();
}

int32_t vertices(const model& m) { return m.vertexcount; }
int32_t normalvertices(const model& m) { return m.normalcount; }
int32_t faces(const model& m) { return m.facecount; }
int32_t texturedfaces(const model& m) { return m.texturedfacecount; }
int32_t screens(const model& m) { return int32_t(m.billboardscreens.count<sizeof(billboardscreen)>()); }

// A row's array in a model.
template <allocatedmemory model::*member>
allocatedmemory& handle(model& m) {
    return m.*member;
}
template <int corner>
allocatedmemory& coordhandle(model& m) {
    return m.texturecoords[corner];
}

// One array a copy carries over. It is taken privately when the mask has
// any of privatebits, else shared; a row with its array alone is always
// shared. Rows are walked in order: a derivation may call Java, and
// calculatecolours may drop the fhsl taken just before it.
struct arrayrow {
    allocatedmemory& (*array)(model&);
    uint32_t privatebits = 0;
    elementkind kind = {};
    int32_t (*count)(const model&) = nullptr;  // elements in the source
    filling fill = filling::whole;
    int32_t room = 0;  // added to a new block when the caller asks room for more faces
    void (*derive)(model& source, bool privately, bool preparelighting) = nullptr;
    uint32_t dropbits = 0;  // any of them: the copy starts without the array, computed again later
};

constexpr arrayrow arrayrows[] = {
    {handle<&model::positions>, FM_PRIVATE_POSITIONS, elements<sizeof(float4), 16>, vertices},
    {handle<&model::fhsl>, FM_PRIVATE_FHSL, elements<2, 2>, faces},
    {handle<&model::facecolours>, FM_ANIMATE_COLOURS, elements<12, 4>, faces, filling::whole, 0, colourswhenlit,
     FM_RECOMPUTE_COLOURS},
    {handle<&model::facealphas>, FM_PRIVATE_ALPHAS, elements<1, 1>, faces, filling::opaque},
    {handle<&model::normals>, FM_PRIVATE_NORMALS, elements<sizeof(float4), 16>, normalvertices, filling::whole, 0,
     normalswhenneeded},
    {handle<&model::facenormals>, FM_PRIVATE_NORMALS, elements<sizeof(float4), 16>, faces, filling::wholeifpresent},
    {handle<&model::textureids>, FM_PRIVATE_TEXTUREIDS, elements<2, 2>, texturedfaces, filling::wholeifpresent},
    {coordhandle<0>},
    {coordhandle<1>},
    {coordhandle<2>},
    {handle<&model::facetypes>, FM_PRIVATE_FACETYPES, elements<1, 1>, faces, filling::wholeifpresent, 100},
    {handle<&model::billboardscreens>, FM_PRIVATE_BILLBOARDSCREENS, elements<sizeof(billboardscreen), 4>, screens,
     filling::screenstate},
    {handle<&model::billboards>},
    {handle<&model::vertexmasks>},
    {handle<&model::facemasks>},
    {handle<&model::facea>},
    {handle<&model::faceb>},
    {handle<&model::facec>},
    {handle<&model::triangleindices>},
};

void copyscreenstate(int32_t n, allocatedmemory& to, const allocatedmemory& from) {
    if (from.isnull()) return;
    auto* d = to.as<billboardscreen>();
    const auto* s = from.as<billboardscreen>();
    for (int32_t k = 0; k < n; ++k) {
        d[k].colour = s[k].colour;
        d[k].scalex = s[k].scalex;
        d[k].scaley = s[k].scaley;
        d[k].offsetx = s[k].offsetx;
        d[k].offsety = s[k].offsety;
    }
}

struct copying {
    model& source;
    model& target;
    model& spare;
    memorymanager& manager;
    bool extrafacetypes;

    // Gives target the row's array in a block of its own through the spare:
    // the spare's block when it holds the source's count, is not the
    // source's (which the copy must not write) and lives in the source's
    // pool (whose release the target's data follows), else a new one that
    // the spare takes. The source's block is held throughout, even when
    // source, target and spare are one model.
    //
    // The spare keeps its own counts, so a new block it takes also covers
    // them (a spare that is the target counts the source's already). A spare
    // built in another pool takes no block: its record is that pool's, and a
    // block of this one would be emptied under it when this pool is released.
    void makeprivate(const arrayrow& row) {
        allocatedmemory from = row.array(source);
        if (from.isnull() && row.fill == filling::wholeifpresent) {
            row.array(target).release();
            return;
        }
        const int32_t n = row.count(source);
        const int32_t size = extrafacetypes ? n + row.room : n;
        allocatedmemory& to = row.array(target);
        if (spare.manager != nullptr && spare.manager != &manager) {
            to = row.kind.allocate(manager, size);
        } else {
            allocatedmemory& spares = row.array(spare);
            if (spares.isnull() || (spares.*row.kind.count)() < uint32_t(n) || spares.block == from.block ||
                spares.block->owner != &manager) {
                const int32_t own = row.count(spare);
                spares = row.kind.allocate(manager, std::max(size, own));
                // Past the source's elements the spare's own read zero, not arena leftovers.
                if (own > n)
                    std::memset(spares.as<uint8_t>() + size_t(n) * row.kind.bytes, 0, size_t(own - n) * row.kind.bytes);
            }
            to = spares;
        }
        if (row.fill == filling::screenstate) copyscreenstate(n, to, from);
        else if (row.fill == filling::opaque && from.isnull()) std::memset(to.data, 0, size_t(n) * row.kind.bytes);
        else row.kind.copy(n, to, from);
    }

    void carry(const arrayrow& row, uint32_t mask, bool preparelighting) {
        if ((mask & row.dropbits) != 0) {
            row.array(target).release();
            return;
        }
        const bool privately = (mask & row.privatebits) != 0;
        if (row.derive != nullptr) row.derive(source, privately, preparelighting);
        if (privately) makeprivate(row);
        else row.array(target) = row.array(source);
    }
};

void copyfields(const model& source, model& target) {
    target.boundsvalid = source.boundsvalid;
    if (source.boundsvalid == 1) {
        target.xzradius = source.xzradius;
        target.radius = source.radius;
        target.miny = source.miny;
        target.maxy = source.maxy;
        target.minx = source.minx;
        target.maxx = source.maxx;
        target.minz = source.minz;
        target.maxz = source.maxz;
    }
    target.lightnessscale = source.lightnessscale;
    target.contrast = source.contrast;
    target.vertexcount = source.vertexcount;
    target.normalcount = source.normalcount;
    target.facecount = source.facecount;
    target.texturedfacecount = source.texturedfacecount;
}

// Lets go of every array and label group of target.
void releasearrays(model& target) {
    for (auto array : {&model::positions, &model::normals, &model::sharednormals, &model::vertexmasks, &model::facea,
                       &model::faceb, &model::facec, &model::facecolours, &model::textureids, &model::facetypes,
                       &model::facealphas, &model::fhsl, &model::facemasks, &model::facenormals,
                       &model::triangleindices, &model::billboards, &model::billboardscreens})
        (target.*array).release();
    for (allocatedmemory& coords : target.texturecoords) coords.release();
    model empty;
    target.vertexlabels = empty.vertexlabels;
    target.facelabels = empty.facelabels;
    target.billboardlabels = empty.billboardlabels;
}

// What a copy cut short leaves: a valid model with nothing in it.
void makeempty(model& target) {
    releasearrays(target);
    target.vertexcount = target.normalcount = 0;
    target.facecount = target.texturedfacecount = 0;
    target.trianglecount = target.extraindexcount = 0;
    target.boundsvalid = 0;
    target.hastranslucency = target.hasscrollingtexture = 0;
    target.manager = nullptr;
}

// The fields a copy takes over last, when its arrays are in place.
void copystate(const model& source, model& target, uint32_t mask) {
    target.hastranslucency = source.hastranslucency;
    target.hasscrollingtexture = source.hasscrollingtexture;
    target.trianglecount = source.trianglecount;
    target.extraindexcount = source.extraindexcount;
    target.functionmask = mask;
    target.flags = source.flags;
    target.manager = source.manager;
    target.pool.storage = source.pool.storage;
}

// The arrays of a copy from a source with a manager; the fields are copied already.
void copyarrays(copying& c, uint32_t mask, bool preparelighting) {
    // Unrolled, every row is a constant and its tests fold away: the walk
    // costs about 150 instructions more than code written out per array.
#pragma GCC unroll 32
    for (const arrayrow& row : arrayrows) c.carry(row, mask, preparelighting);
    // Labels are only read after construction: always shared.
    c.target.vertexlabels = c.source.vertexlabels;
    c.target.facelabels = c.source.facelabels;
    c.target.billboardlabels = c.source.billboardlabels;
    c.target.sharednormals.release();
}

}  // namespace

bool model::copytakesprivate(uint32_t mask) {
    for (const arrayrow& row : arrayrows)
        if ((mask & row.dropbits) == 0 && (mask & row.privatebits) != 0) return true;
    return false;
}

void model::copy(model& source, model& target, model& spare, uint32_t mask, bool extrafacetypes,
                 bool preparelighting) {
    allocationrun run(source.manager);
    requirenarrower(source.functionmask, mask);
    if (source.manager == nullptr) {
        // An empty source has no arrays: the copy is an empty model too.
        copyfields(source, target);
        releasearrays(target);
        copystate(source, target, mask);
        return;
    }
    try {
        copyfields(source, target);
        copying c{source, target, spare, *source.manager, extrafacetypes};
        copyarrays(c, mask, preparelighting);
        copystate(source, target, mask);
    } catch (...) {
        // An allocation failed (the pool's request for room threw, or the
        // arena could not grow) with the source's counts already over arrays
        // of other sizes: the target is left empty rather than half copied.
        makeempty(target);
        throw;
    }
}

}  // namespace rastel
