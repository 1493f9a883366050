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

faceorder orderfaces(const modelinput& in) {
    faceorder order;
    order.map.assign(size_t(in.facecount), -1);
    int32_t textured = 0, plain = 0;
    auto hidden = [&](int32_t j) { return in.facetypes.given && in.facetypes[j] == facehidden; };
    if (in.facetextures.given) {
        for (int32_t j = 0; j < in.facecount; ++j) {
            int16_t texture = in.facetextures[j];
            int32_t& entry = order.map[size_t(j)];
            if (hidden(j)) entry = -1;
            else if (texture == -1) entry = untextured;
            // Each lookup is Java's to see, so both are made as written.
            else if (optionaltexture(texture) && (in.flags & modeloptionalfaces) != 0) entry = untextured;
            else entry = hidingtexture(texture) ? -1 : textured++;
        }
        for (int32_t& entry : order.map)
            if (entry == untextured) entry = textured + plain++;
    } else {
        for (int32_t j = 0; j < in.facecount; ++j) order.map[size_t(j)] = hidden(j) ? -1 : plain++;
    }
    // A face that a billboard anchors on comes back after the untextured ones.
    order.billboardcount = billboardsin(in.billboards.length);
    for (int32_t k = 0; k < order.billboardcount; ++k) {
        int32_t& entry = order.map[size_t(in.billboards[billboardrecordints * k] & 0xFFFF)];
        if (entry == -1) entry = textured + plain++;
    }
    order.textured = textured;
    order.total = textured + plain;
    return order;
}

void model::build(const modelinput& in, const faceorder& order) {
    lightnessscale = in.lightnessscale;
    contrast = in.contrast;
    functionmask = in.functionmask;
    flags = in.flags;
    vertexcount = in.vertexcount;
    normalcount = in.normalcount;

    positions = manager->allocatearray<sizeof(float4), 16>(vertexcount);
    for (int32_t i = 0; i < vertexcount; ++i)
        positiondata()[i] = float4(float(in.x[i]), float(in.y[i]), float(in.z[i]), 1.0f);
    if (in.vertexmasks.given) vertexmasks = copyjavaarray(in.vertexmasks.elements, in.vertexmasks.length, *manager);

    // Billboards: a record each, then one label each.
    const int32_t b = order.billboardcount;
    billboards = manager->allocatearray<sizeof(billboard), 2>(b);
    billboardscreens = manager->allocatearray<sizeof(billboardscreen), 4>(b);
    for (int32_t k = 0; k < b; ++k) {
        const int32_t* r = in.billboards.elements + billboardrecordints * k;
        int32_t anchor = r[0] & 0xFFFF;
        billboarddata()[k] = {static_cast<uint16_t>(order.map[size_t(anchor)]), static_cast<uint16_t>(r[1]),
                              static_cast<uint16_t>(r[2]), static_cast<int16_t>(r[3]), static_cast<uint8_t>(r[5]),
                              static_cast<uint8_t>(r[4]), 0};
        uint32_t alpha = in.facealphas.given ? static_cast<uint8_t>(in.facealphas[anchor]) : 0;
        billboardscreen& screen = billboardscreendata()[k];
        screen.colour = (hsltable[static_cast<uint16_t>(in.facehsl[anchor])] & 0xFFFFFF) | (255 - alpha) << 24;
        screen.scalex = screen.scaley = 1.0f;
        screen.offsetx = screen.offsety = 0.0f;
    }
    if (in.billboards.given && (functionmask & FM_ANIMATE_BILLBOARDS) != 0) buildbillboardlabels(in);

    texturedfacecount = static_cast<uint16_t>(order.textured);
    facecount = static_cast<uint16_t>(order.total);
    facea = manager->allocatearray<2, 2>(facecount);
    faceb = manager->allocatearray<2, 2>(facecount);
    facec = manager->allocatearray<2, 2>(facecount);
    fhsl = manager->allocatearray<2, 2>(facecount);
    if (in.facetypes.given && in.facecount > 0) facetypes = manager->allocatearray<1, 1>(facecount);
    if (in.facealphas.given) facealphas = manager->allocatearray<1, 1>(facecount);
    if (in.facemasks.given) facemasks = manager->allocatearray<2, 2>(facecount);
    hastranslucency = 0;
    hasscrollingtexture = 0;

    for (int32_t j = 0; j < in.facecount; ++j) {
        int32_t m = order.map[size_t(j)];
        if (m == -1) continue;
        for (int k = 0; k < 3; ++k) corners(k)[m] = static_cast<uint16_t>(in.corners[k][j]);
        fhsldata()[m] = static_cast<uint16_t>(in.facehsl[j]);
        if (!facetypes.isnull()) facetypedata()[m] = static_cast<uint8_t>(in.facetypes[j]);
        if (!facealphas.isnull()) facealphadata()[m] = static_cast<uint8_t>(in.facealphas[j]);
        if (!facemasks.isnull()) facemaskdata()[m] = static_cast<uint16_t>(in.facemasks[j]);
        // Also for faces moved among the untextured: their texture still counts.
        if (!in.facetextures.given) continue;
        const textureslot* slot = modeltexture(in.facetextures[j]);
        if (slot == nullptr) continue;
        if (slot->info.kind == texturetexelalpha) hastranslucency = 1;
        if (slot->info.scrolls()) hasscrollingtexture = 1;
    }

    buildtexturecoords(*this, in, order);
    boundsvalid = 0;

    if (in.facelabels.given && (functionmask & (FM_ANIMATE_COLOURS | FM_ANIMATE_ALPHA)) != 0)
        buildfacelabels(in, order);
    if (in.vertexlabels.given && (functionmask & FM_ANIMATE_VERTICES) != 0) buildvertexlabels(in);

    if (in.triangleindices.given)
        triangleindices = copyjavaarray(in.triangleindices.elements, in.triangleindices.length, *manager);
    trianglecount = in.trianglecount;
    extraindexcount = in.extraindexcount;

    if (!facealphas.isnull()) hastranslucency = 1;

    // Each anchor face becomes one vertex at its old centroid; other faces
    // that used those vertices see the moved vertex.
    const __m128 third = _mm_set1_ps(0.33333334f);
    for (int32_t k = 0; k < b; ++k) {
        uint16_t face = billboarddata()[k].face;
        uint16_t a = corners(0)[face], bb = corners(1)[face], c = corners(2)[face];
        float4* p = positiondata();
        __m128 centre = _mm_mul_ps(_mm_add_ps(p[a].load(), _mm_add_ps(p[bb].load(), p[c].load())), third);
        p[c].store(centre);
        p[bb].store(centre);
        p[a].store(centre);
        corners(1)[face] = c;
        corners(0)[face] = c;
    }
}

ownedmodel buildmodel(const modelinput& in) {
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
