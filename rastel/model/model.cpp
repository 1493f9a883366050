/*
 * Creates, destroys and checks models. createmodel places a default-constructed model in a
 * 16-byte-aligned heap block, and destroymodel runs the destructor and then frees that same block,
 * so only models from createmodel may go to destroymodel. isvalid walks the header's invariants in
 * a fixed order: manager ownership of every handle, the counts, array lengths through holds,
 * corner indices, triangle indices, billboard anchors, and last each label group's ranges. The
 * helpers in the anonymous namespace serve only isvalid.
 */
#include "rastel/model/model.h"

#include <new>

#include "platform/support/aligned.h"
#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

model::model()
    : manager(nullptr), functionmask(0), flags(0), vertexcount(0), normalcount(0), texturedfacecount(0),
      facecount(0), lightnessscale(0), contrast(0), boundsvalid(0), xzradius(0), radius(0), miny(0), maxy(0),
      minx(0), maxx(0), minz(0), maxz(0), trianglecount(0), extraindexcount(0), originx(0.0f), originy(0.0f),
      originz(0.0f), originfromlabels(0), colourschanged(0), hastranslucency(0), hasscrollingtexture(0) {
    // The initializer list leaves locallightpositions out, so it is zeroed here; each draw
    // overwrites the entries for the context's lights.
    for (float4& light : locallightpositions) zerofloat4(light);
}

void modeldeleter::operator()(model* m) const { destroymodel(m); }

model* createmodel() {
    // Aligning to alignof(model), at least 16, keeps the float4 members on 16-byte boundaries;
    // destroymodel releases the block with the matching alignedfree.
    void* storage = platform::alignedalloc(sizeof(model), alignof(model));
    // The exception is thrown as a pointer, so a handler must catch a pointer type; no model has
    // been constructed at this point.
    if (storage == nullptr) throw new OutOfMemory("native(model)");
    return new (storage) model();
}

void destroymodel(model* m) {
    if (m == nullptr) return;
    // An explicit destructor call is used because the storage came from alignedalloc, not new;
    // only then is the raw block freed.
    m->~model();
    platform::alignedfree(m);
}

namespace {

// At least `count` elements of `elementbytes` (an absent array passes when
// it may be absent).
template <uint32_t elementbytes>
bool holds(const allocatedmemory& array, int64_t count, bool optional) {
    // An absent array with count 5 passes only when optional; with count 0 or less it passes
    // either way.
    if (array.isnull()) return optional || count <= 0;
    // A present handle must also be valid, and it must hold at least count whole elements of
    // elementbytes bytes each.
    return array.isvalid() && array.count<elementbytes>() >= count;
}

bool ownedby(const allocatedmemory& array, const memorymanager* manager) {
    // With a null manager, any present block fails, so an empty model must hold only null handles.
    return array.isnull() || (manager != nullptr && array.block->owner == manager);
}

}  // namespace

bool labelgroup::isvalid() const {
    // Both arrays absent is an empty group; exactly one absent makes the group invalid.
    if (ranges.isnull() || indices.isnull()) return ranges.isnull() && indices.isnull();
    if (!ranges.isvalid() || !indices.isvalid()) return false;
    int64_t total = 0;
    const range* r = rangedata();
    for (int32_t k = 0; k < labelcount(); ++k) {
        // Ranges must run on from 0 without gaps: counts {2, 0, 3} need starts 0, 2, 2, and then
        // indices must hold 5 members. The total is 64-bit so that summing the counts cannot
        // overflow.
        if (r[k].start != total || r[k].count < 0) return false;
        total += r[k].count;
    }
    return total == indices.count<2>();
}

bool model::isvalid() const {
    const allocatedmemory* arrays[] = {&positions, &normals, &sharednormals, &vertexmasks, &facea, &faceb,
                                       &facec, &facecolours, &textureids, &texturecoords[0], &texturecoords[1],
                                       &texturecoords[2], &facetypes, &facealphas, &fhsl, &facemasks,
                                       &facenormals, &triangleindices, &billboards, &billboardscreens,
                                       &vertexlabels.ranges, &vertexlabels.indices, &facelabels.ranges,
                                       &facelabels.indices, &billboardlabels.ranges, &billboardlabels.indices};
    // Ownership is checked first, because every later check reads the blocks themselves.
    for (const allocatedmemory* array : arrays)
        if (!ownedby(*array, manager)) return false;
    if (normalcount < 0 || normalcount > vertexcount || texturedfacecount > facecount) return false;
    if (!holds<16>(positions, vertexcount, false)) return false;
    if (!holds<16>(normals, normalcount, true) || !holds<16>(sharednormals, normalcount, true)) return false;
    for (int corner = 0; corner < 3; ++corner) {
        // Corners are read only after holds has proved the length. With facecount 0 and absent
        // arrays the inner loop never dereferences them.
        if (!holds<2>(cornerarray(corner), facecount, false)) return false;
        for (int f = 0; f < facecount; ++f)
            if (corners(corner)[f] >= normalcount) return false;
    }
    // facecolours is 12 bytes per face, three uint32_t colours for corners a, b and c.
    if (!holds<2>(fhsl, facecount, true) || !holds<1>(facetypes, facecount, true) ||
        !holds<1>(facealphas, facecount, true) || !holds<2>(facemasks, facecount, true) ||
        !holds<16>(facenormals, facecount, true) || !holds<12>(facecolours, facecount, true))
        return false;
    // Texture data covers only the leading textured faces; each texturecoords entry is 8 bytes, a
    // float (u, v) pair.
    if (!holds<2>(textureids, texturedfacecount, true)) return false;
    for (const allocatedmemory& coords : texturecoords)
        if (!holds<8>(coords, texturedfacecount, true)) return false;
    // The index total is computed in 64 bits so that 3 x trianglecount cannot overflow. For
    // example, trianglecount 2 with extraindexcount 1 needs 7 int32_t entries.
    if (trianglecount < 0 || extraindexcount < 0 ||
        !holds<4>(triangleindices, 3 * int64_t(trianglecount) + extraindexcount, false))
        return false;
    // Both lengths come from the arrays, so two absent arrays pass as 0 == 0.
    if (billboardscreens.count<sizeof(billboardscreen)>() != billboards.count<sizeof(billboard)>()) return false;
    for (int32_t k = 0; k < billboardcount(); ++k) {
        uint16_t face = billboarddata()[k].face;
        if (face >= facecount) return false;
        // A billboard's anchor face must be collapsed to one vertex, so all three of its corners
        // must match.
        if (corners(0)[face] != corners(2)[face] || corners(1)[face] != corners(2)[face]) return false;
    }
    return vertexlabels.isvalid() && facelabels.isvalid() && billboardlabels.isvalid();
}

}  // namespace rastel
