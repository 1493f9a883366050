// Copies of a model: every array the copy may not change is shared with the
// source; the others are taken privately via the spare's blocks, so that
// copies made again and again into the same models allocate nothing.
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

struct copying {
    model& source;
    model& target;
    model& spare;
    memorymanager& manager;

    // Gives target.*array a block of its own through the spare: the spare's
    // block when it holds `needed` elements, is not the source's (which the
    // copy must not write) and lives in the source's pool (whose release the
    // target's data follows), else a new one of `allocated` elements that
    // the spare takes. fill(destination, source) then copies the contents;
    // the source's block is held throughout, even when source, target and
    // spare are one model.
    template <uint32_t elementbytes, uint32_t alignment, class Fill>
    void makeprivate(allocatedmemory model::*array, int32_t needed, int32_t allocated, Fill fill) {
        allocatedmemory from = source.*array;
        allocatedmemory& spares = spare.*array;
        if (spares.isnull() || spares.count<elementbytes>() < uint32_t(needed) || spares.block == from.block ||
            spares.block->owner != &manager)
            spares = manager.allocatearray<elementbytes, alignment>(allocated);
        target.*array = spares;
        fill(target.*array, from);
    }

    // The common case: n elements, copied whole.
    template <uint32_t elementbytes, uint32_t alignment>
    void makeprivate(allocatedmemory model::*array, int32_t n) {
        makeprivate<elementbytes, alignment>(array, n, n, [n](allocatedmemory& to, const allocatedmemory& from) {
            allocatedmemory::copyelements<elementbytes>(n, to, from);
        });
    }

    void share(allocatedmemory model::*array) { target.*array = source.*array; }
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

// The arrays of a copy from a source with a manager; the fields are copied already.
void copyarrays(copying& c, uint32_t mask, bool extrafacetypes, bool preparelighting) {
    model& source = c.source;
    model& target = c.target;
    const int32_t faces = source.facecount;

    if ((mask & FM_PRIVATE_POSITIONS) != 0) c.makeprivate<sizeof(float4), 16>(&model::positions, source.vertexcount);
    else c.share(&model::positions);

    if ((mask & FM_PRIVATE_FHSL) != 0) c.makeprivate<2, 2>(&model::fhsl, faces);
    else c.share(&model::fhsl);

    if ((mask & FM_RECOMPUTE_COLOURS) != 0) {
        target.facecolours.release();
    } else {
        if (preparelighting && source.facecolours.isnull()) source.calculatecolours();
        if ((mask & FM_ANIMATE_COLOURS) != 0) {
            // Without source colours the spare keeps its block and the copy has none.
            bool present = !source.facecolours.isnull();
            c.makeprivate<12, 4>(&model::facecolours, faces);
            if (!present) target.facecolours.release();
        } else {
            c.share(&model::facecolours);
        }
    }

    if ((mask & FM_PRIVATE_ALPHAS) != 0) {
        c.makeprivate<1, 1>(&model::facealphas, faces, faces, [faces](allocatedmemory& to, const allocatedmemory& from) {
            if (from.isnull()) std::memset(to.data, 0, size_t(faces));  // all opaque
            else allocatedmemory::copyelements<1>(faces, to, from);
        });
    } else {
        c.share(&model::facealphas);
    }

    target.hastranslucency = source.hastranslucency;
    target.hasscrollingtexture = source.hasscrollingtexture;

    if ((mask & FM_PRIVATE_NORMALS) != 0) {
        if (source.normals.isnull()) source.calculatenormals();
        c.makeprivate<sizeof(float4), 16>(&model::normals, source.normalcount);
        if (!source.facenormals.isnull()) c.makeprivate<sizeof(float4), 16>(&model::facenormals, faces);
        else target.facenormals.release();
    } else {
        if (preparelighting && source.normals.isnull()) source.calculatenormals();
        c.share(&model::normals);
        c.share(&model::facenormals);
    }

    if ((mask & FM_PRIVATE_TEXTUREIDS) == 0) c.share(&model::textureids);
    else if (source.textureids.isnull()) target.textureids.release();
    else c.makeprivate<2, 2>(&model::textureids, source.texturedfacecount);

    for (int corner = 0; corner < 3; ++corner) target.texturecoords[corner] = source.texturecoords[corner];

    if ((mask & FM_PRIVATE_FACETYPES) == 0) {
        c.share(&model::facetypes);
    } else if (source.facetypes.isnull()) {
        target.facetypes.release();
    } else {
        // Room for faces the caller adds, on a new block only; reuse asks for facecount.
        c.makeprivate<1, 1>(&model::facetypes, faces, extrafacetypes ? faces + 100 : faces,
                            [faces](allocatedmemory& to, const allocatedmemory& from) {
                                allocatedmemory::copyelements<1>(faces, to, from);
                            });
    }

    if ((mask & FM_PRIVATE_BILLBOARDSCREENS) != 0) {
        // The screen fields are rewritten by every draw: only the state is copied.
        int32_t n = int32_t(source.billboardscreens.count<sizeof(billboardscreen)>());
        c.makeprivate<sizeof(billboardscreen), 4>(&model::billboardscreens, n, n,
                                                  [n](allocatedmemory& to, const allocatedmemory& from) {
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
                                                  });
    } else {
        c.share(&model::billboardscreens);
    }

    c.share(&model::billboards);
    target.vertexlabels = source.vertexlabels;
    target.facelabels = source.facelabels;
    target.billboardlabels = source.billboardlabels;
    c.share(&model::vertexmasks);
    c.share(&model::facemasks);
    c.share(&model::facea);
    c.share(&model::faceb);
    c.share(&model::facec);
    target.trianglecount = source.trianglecount;
    target.extraindexcount = source.extraindexcount;
    c.share(&model::triangleindices);
    target.sharednormals.release();
    target.functionmask = mask;
    target.flags = source.flags;
    target.manager = source.manager;
    target.pool.storage = source.pool.storage;
}

}  // namespace

void model::copy(model& source, model& target, model& spare, uint32_t mask, bool extrafacetypes,
                 bool preparelighting) {
    allocationrun run(source.manager);
    requirenarrower(source.functionmask, mask);
    if (source.manager == nullptr) {
        // An empty source has no arrays: the copy is an empty model too.
        copyfields(source, target);
        releasearrays(target);
        target.hastranslucency = source.hastranslucency;
        target.hasscrollingtexture = source.hasscrollingtexture;
        target.trianglecount = source.trianglecount;
        target.extraindexcount = source.extraindexcount;
        target.functionmask = mask;
        target.flags = source.flags;
        target.manager = nullptr;
        target.pool.storage = source.pool.storage;
        return;
    }
    try {
        copyfields(source, target);
        copying c{source, target, spare, *source.manager};
        copyarrays(c, mask, extrafacetypes, preparelighting);
    } catch (...) {
        // An allocation failed (the pool's request for room threw, or the
        // arena could not grow) with the source's counts already over arrays
        // of other sizes: the target is left empty rather than half copied.
        makeempty(target);
        throw;
    }
}

}  // namespace rastel
