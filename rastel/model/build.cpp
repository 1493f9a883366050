// A model from Java's arrays: faces ordered textured first, billboards and
// their anchors, per-face arrays, texture coordinates, labels.
#include "rastel/canvas/tables.h"
#include "rastel/jni/copyjavaarray.h"
#include "rastel/model/functionmask.h"
#include "rastel/model/modelbuild.h"
#include "rastel/model/modeltextures.h"
#include "rastel/model/texturespace.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {
namespace {

// Distinct from -1, which marks a face left out of the model; once orderfaces returns, no entry
// holds it.
constexpr int32_t untextured = -2;  // kept, number given in the second pass

// A texture Java does not describe is neither optional nor hiding.
bool optionaltexture(int16_t id) {
    const textureinfo* info = modeltextureinfo(id);
    return info != nullptr && info->optional;
}
bool hidingtexture(int16_t id) {
    const textureinfo* info = modeltextureinfo(id);
    return info != nullptr && info->hidden;
}

}  // namespace

// Maps each Java face j to its model index, or -1 for a face left out. Textured faces come first
// in input order, then untextured ones in input order, then left-out faces that anchor a
// billboard. For example, textures {5, -1, 7} with nothing hidden, optional or hiding give {0, -2,
// 1} after the first pass and {0, 2, 1} after the second, with textured 2 and total 3.
faceorder orderfaces(const modelinput& in) {
    faceorder order;
    order.map.assign(size_t(in.facecount), -1);
    int32_t textured = 0, plain = 0;
    // Without face types, no face is hidden.
    auto hidden = [&](int32_t j) { return in.facetypes.given && in.facetypes[j] == facehidden; };
    if (in.facetextures.given) {
        for (int32_t j = 0; j < in.facecount; ++j) {
            int16_t texture = in.facetextures[j];
            int32_t& entry = order.map[size_t(j)];
            // A hidden face is left out even when untextured; only a billboard anchoring on it
            // brings it back.
            if (hidden(j)) entry = -1;
            else if (texture == -1) entry = untextured;
            // Each lookup is Java's to see, so both are made as written.
            else if (optionaltexture(texture) && (in.flags & modeloptionalfaces) != 0) entry = untextured;
            else entry = hidingtexture(texture) ? -1 : textured++;
        }
        // Numbers start at the textured count, so untextured faces, including those whose optional
        // texture was dropped, follow every textured one.
        for (int32_t& entry : order.map)
            if (entry == untextured) entry = textured + plain++;
    } else {
        // Without textures, every face that is not hidden is plain, and textured stays 0.
        for (int32_t j = 0; j < in.facecount; ++j) order.map[size_t(j)] = hidden(j) ? -1 : plain++;
    }
    // A face that a billboard anchors on comes back after the untextured ones.
    order.billboardcount = billboardsin(in.billboards.length);
    for (int32_t k = 0; k < order.billboardcount; ++k) {
        // The low 16 bits of a record's first int name its Java face; buildmodel runs
        // checkmodelinput first, which keeps them below facecount. A face anchored twice is
        // numbered once, since its entry is no longer -1 the second time.
        int32_t& entry = order.map[size_t(in.billboards[billboardrecordints * k] & 0xFFFF)];
        if (entry == -1) entry = textured + plain++;
    }
    order.textured = textured;
    order.total = textured + plain;
    return order;
}

namespace {

// The scalars from Java, the positions (w 1) and the vertex masks.
void buildvertices(model& m, const modelinput& in) {
    m.lightnessscale = in.lightnessscale;
    m.contrast = in.contrast;
    m.functionmask = in.functionmask;
    m.flags = in.flags;
    m.vertexcount = in.vertexcount;
    m.normalcount = in.normalcount;

    // Positions are 16-byte aligned float4s, so collapseanchors can load and store each one as a
    // whole SSE vector.
    m.positions = m.manager->allocatearray<sizeof(float4), 16>(m.vertexcount);
    for (int32_t i = 0; i < m.vertexcount; ++i)
        m.positiondata()[i] = float4(float(in.x[i]), float(in.y[i]), float(in.z[i]), 1.0f);
    if (in.vertexmasks.given)
        m.vertexmasks = copyjavaarray(in.vertexmasks.elements, in.vertexmasks.length, *m.manager);
}

// Billboards: a record and a screen each, then one label each.
void buildbillboards(model& m, const modelinput& in, const faceorder& order) {
    const int32_t b = order.billboardcount;
    m.billboards = m.manager->allocatearray<sizeof(billboard), 2>(b);
    m.billboardscreens = m.manager->allocatearray<sizeof(billboardscreen), 4>(b);
    for (int32_t k = 0; k < b; ++k) {
        const int32_t* r = in.billboards.elements + billboardrecordints * k;
        int32_t anchor = r[0] & 0xFFFF;
        // The record keeps the anchor's model index, the one the face arrays use; orderfaces has
        // given every anchor a number, so it is never -1.
        m.billboarddata()[k] = {static_cast<uint16_t>(order.map[size_t(anchor)]), static_cast<uint16_t>(r[1]),
                                static_cast<uint16_t>(r[2]), static_cast<int16_t>(r[3]), static_cast<uint8_t>(r[5]),
                                static_cast<uint8_t>(r[4]), 0};
        // Without face alphas, the anchor counts as opaque.
        uint32_t alpha = in.facealphas.given ? static_cast<uint8_t>(in.facealphas[anchor]) : 0;
        billboardscreen& screen = m.billboardscreendata()[k];
        // The top byte is the opacity, 255 minus the face alpha: an alpha of 64 gives 191, and no
        // alphas give 255. The low 24 bits are the anchor's colour from hsltable.
        screen.colour = (hsltable[static_cast<uint16_t>(in.facehsl[anchor])] & 0xFFFFFF) | (255 - alpha) << 24;
        screen.scalex = screen.scaley = 1.0f;
        screen.offsetx = screen.offsety = 0.0f;
    }
    // Relies on buildvertices having set functionmask already.
    if (in.billboards.given && (m.functionmask & FM_ANIMATE_BILLBOARDS) != 0) m.buildbillboardlabels(in);
}

// The per-face arrays in model order, and the texture flags of the faces.
void buildfaces(model& m, const modelinput& in, const faceorder& order) {
    memorymanager& manager = *m.manager;
    m.texturedfacecount = static_cast<uint16_t>(order.textured);
    m.facecount = static_cast<uint16_t>(order.total);
    m.facea = manager.allocatearray<2, 2>(m.facecount);
    m.faceb = manager.allocatearray<2, 2>(m.facecount);
    m.facec = manager.allocatearray<2, 2>(m.facecount);
    m.fhsl = manager.allocatearray<2, 2>(m.facecount);
    // The optional arrays exist only when Java gave them, and face types not for zero faces; the
    // loop fills each one according to whether it is null.
    if (in.facetypes.given && in.facecount > 0) m.facetypes = manager.allocatearray<1, 1>(m.facecount);
    if (in.facealphas.given) m.facealphas = manager.allocatearray<1, 1>(m.facecount);
    if (in.facemasks.given) m.facemasks = manager.allocatearray<2, 2>(m.facecount);
    m.hastranslucency = 0;
    m.hasscrollingtexture = 0;

    for (int32_t j = 0; j < in.facecount; ++j) {
        int32_t f = order.map[size_t(j)];
        // Left-out faces write nothing, and their textures count toward neither translucency nor
        // scrolling.
        if (f == -1) continue;
        for (int k = 0; k < 3; ++k) m.corners(k)[f] = static_cast<uint16_t>(in.corners[k][j]);
        m.fhsldata()[f] = static_cast<uint16_t>(in.facehsl[j]);
        if (!m.facetypes.isnull()) m.facetypedata()[f] = static_cast<uint8_t>(in.facetypes[j]);
        if (!m.facealphas.isnull()) m.facealphadata()[f] = static_cast<uint8_t>(in.facealphas[j]);
        if (!m.facemasks.isnull()) m.facemaskdata()[f] = static_cast<uint16_t>(in.facemasks[j]);
        // Also for faces moved among the untextured: their texture still counts.
        if (!in.facetextures.given) continue;
        const textureslot* slot = modeltexture(in.facetextures[j]);
        if (slot == nullptr) continue;
        if (slot->info.kind == texturetexelalpha) m.hastranslucency = 1;
        if (slot->info.scrolls()) m.hasscrollingtexture = 1;
    }
}

// Each anchor face of the n billboards becomes one vertex at its old
// centroid; other faces that used those vertices see the moved vertex.
void collapseanchors(model& m, int32_t n) {
    const __m128 third = _mm_set1_ps(0.33333334f);
    for (int32_t k = 0; k < n; ++k) {
        uint16_t face = m.billboarddata()[k].face;
        uint16_t a = m.corners(0)[face], b = m.corners(1)[face], c = m.corners(2)[face];
        float4* p = m.positiondata();
        __m128 centre = _mm_mul_ps(_mm_add_ps(p[a].load(), _mm_add_ps(p[b].load(), p[c].load())), third);
        // All three corners take the centroid, so a later billboard whose face shares one of them
        // computes its centre from the moved position.
        p[c].store(centre);
        p[b].store(centre);
        p[a].store(centre);
        // With its first two corners pointing at its third, the face becomes a single point at the
        // centroid.
        m.corners(1)[face] = c;
        m.corners(0)[face] = c;
    }
}

}  // namespace

void model::build(const modelinput& in, const faceorder& order) {
    buildvertices(*this, in);
    buildbillboards(*this, in, order);
    buildfaces(*this, in, order);
    buildtexturecoords(*this, in, order);
    // Left invalid: calculatebounds runs when a user such as conformtoground finds boundsvalid at
    // 0.
    boundsvalid = 0;

    if (in.facelabels.given && (functionmask & (FM_ANIMATE_COLOURS | FM_ANIMATE_ALPHA)) != 0)
        buildfacelabels(in, order);
    if (in.vertexlabels.given && (functionmask & FM_ANIMATE_VERTICES) != 0) buildvertexlabels(in);

    if (in.triangleindices.given)
        triangleindices = copyjavaarray(in.triangleindices.elements, in.triangleindices.length, *manager);
    trianglecount = in.trianglecount;
    extraindexcount = in.extraindexcount;

    // Any face alpha array marks the model translucent, whatever its values.
    if (!facealphas.isnull()) hastranslucency = 1;
    // Runs last, so every earlier step sees the anchor faces and their vertices as Java gave them.
    collapseanchors(*this, order.billboardcount);
}

ownedmodel buildmodel(const modelinput& in) {
    // Every check comes before createmodel, so rejected input allocates nothing; the second check
    // needs the order to know which faces are kept and textured.
    checkmodelinput(in);
    faceorder order = orderfaces(in);
    checkorderedfaces(in, order);
    ownedmodel made(createmodel());
    made->manager = in.manager;
    joinstorage(made->pool, in.manager);
    made->build(in, order);
    return made;
}

}  // namespace rastel
