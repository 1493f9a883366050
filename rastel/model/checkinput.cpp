// Construction trusts nothing Java passes: counts and indices decide where it
// reads and writes, and the draw, picking and animation rely on the limits
// afterwards. Everything is checked before the first allocation.
#include <algorithm>

#include "rastel/jni/binding.h"
#include "rastel/model/functionmask.h"
#include "rastel/model/modelbuild.h"

namespace rastel {
namespace {

template <class T>
void require(const inputarray<T>& array) {
    if (!array.given) throw new NullPointerException();
}

// At least `count` elements; absent arrays are not checked here.
template <class T>
void checklength(const inputarray<T>& array, int64_t count) {
    if (array.given) checkrange(0, count, array.length);
}

void limit(bool holds, const char* what) {
    if (!holds) throw new IllegalArgumentException(what);
}

template <class T>
void checklabels(const inputarray<T>& labels, int32_t n) {
    // Checks the first n label values; each caller picks n so that no read passes the array's
    // length.
    for (int32_t i = 0; i < n; ++i) limit(labels[i] <= maximumlabel, "model label above 255");
}

// A negative Java short reads as 32768 or more: -1 becomes 65535 before the comparison.
uint16_t vertexnumber(int16_t value) { return static_cast<uint16_t>(value); }

bool spacesmapped(const modelinput& in) {
    for (int32_t s = 0; s < in.spacecount; ++s) {
        uint8_t kind = static_cast<uint8_t>(in.spacekinds[s]);
        // The kinds from cylindrical to spherical are the mapped ones that require the sizes,
        // angles, rotations and offsets below.
        if (kind >= spacecylindrical && kind <= spacespherical) return true;
    }
    return false;
}

}  // namespace

void checkmodelinput(const modelinput& in) {
    // Nulls come first, then counts, then lengths, then the indices that the lengths make
    // readable.
    if (in.manager == nullptr) throw new NullPointerException();
    require(in.x);
    require(in.y);
    require(in.z);
    for (const auto& corner : in.corners) require(corner);
    require(in.facehsl);

    limit(in.facecount >= 0 && in.facecount <= maximumfaces, "model face count out of range");
    limit(in.spacecount >= 0, "negative texture space count");
    limit(in.vertexcount >= 0 && in.vertexcount <= maximumvertices, "model vertex count out of range");
    // calculatebounds reads the first normalcount positions, so normalcount may not exceed
    // vertexcount.
    limit(in.normalcount >= 0 && in.normalcount <= in.vertexcount && in.normalcount <= maximumfaces,
          "model normal count out of range");
    limit(in.trianglecount >= 0 && in.extraindexcount >= 0, "negative triangle index count");

    const int32_t vertices = in.vertexcount, faces = in.facecount;
    for (const auto* vertex : {&in.x, &in.y, &in.z}) checklength(*vertex, vertices);
    // Vertex labels are checked only when some are given and the mask animates vertices.
    bool vertexlabelsread = in.vertexlabels.length > 0 && (in.functionmask & FM_ANIMATE_VERTICES) != 0;
    if (vertexlabelsread) checklength(in.vertexlabels, vertices);
    for (const auto& corner : in.corners) checklength(corner, faces);
    checklength(in.facetypes, faces);
    checklength(in.facealphas, faces);
    checklength(in.facespaces, faces);
    checklength(in.facehsl, faces);
    checklength(in.facetextures, faces);
    checklength(in.facemasks, faces);

    // Texture spaces are checked only when faces name them.
    if (in.facespaces.given) {
        require(in.spacekinds);
        for (const auto& point : in.spacepoints) require(point);
        checklength(in.spacekinds, in.spacecount);
        for (const auto& point : in.spacepoints) checklength(point, in.spacecount);
        if (spacesmapped(in)) {
            for (const auto& size : in.spacesizes) require(size);
            require(in.spaceangles);
            require(in.spacerotations);
            for (const auto& offset : in.spaceoffsets) require(offset);
            for (const auto& size : in.spacesizes) checklength(size, in.spacecount);
            checklength(in.spaceangles, in.spacecount);
            checklength(in.spacerotations, in.spacecount);
            for (const auto& offset : in.spaceoffsets) checklength(offset, in.spacecount);
        }
        for (int32_t j = 0; j < faces; ++j) {
            uint8_t space = static_cast<uint8_t>(in.facespaces[j]);
            // The byte is read unsigned, so a negative value becomes 128 or more and must be
            // nospace or below spacecount.
            limit(space == nospace || space < in.spacecount, "texture space out of range");
        }
    }

    // The space boxes read the corners of every face, kept or not.
    for (const auto& corner : in.corners)
        for (int32_t j = 0; j < faces; ++j) limit(vertexnumber(corner[j]) < vertices, "face corner out of range");

    int32_t billboards = billboardsin(in.billboards.length);
    for (int32_t k = 0; k < billboards; ++k)
        limit((in.billboards[billboardrecordints * k] & 0xFFFF) < faces, "billboard face out of range");

    // The product is taken in 64 bits so it cannot wrap: 1000000000 triangles give 3000000000
    // indices plus the extras, compared with the array length as is.
    int64_t indices = 3 * int64_t(in.trianglecount) + in.extraindexcount;
    checkrange(0, indices, in.triangleindices.length);
    for (int64_t i = 0; i < indices; ++i) {
        int32_t vertex = in.triangleindices[i];
        limit(vertex >= 0 && vertex < vertices, "triangle index out of range");
    }

    if (vertexlabelsread) checklabels(in.vertexlabels, vertices);
    if ((in.functionmask & (FM_ANIMATE_COLOURS | FM_ANIMATE_ALPHA)) != 0)
        checklabels(in.facelabels, std::min(in.facelabels.length, faces));
    if ((in.functionmask & FM_ANIMATE_BILLBOARDS) != 0)
        for (int32_t k = 0; k < billboards; ++k)
            limit(in.billboards[in.billboards.length - billboards + k] <= maximumlabel, "model label above 255");
}

// Kept faces, billboard anchors included, may use only the first normalcount vertices; left-out
// faces only had to stay below vertexcount.
void checkorderedfaces(const modelinput& in, const faceorder& order) {
    for (int32_t j = 0; j < in.facecount; ++j) {
        if (order.map[size_t(j)] == -1) continue;
        for (const auto& corner : in.corners)
            limit(vertexnumber(corner[j]) < in.normalcount, "face corner beyond the normal count");
    }
    // Planar mapping reads the positions of its space's three points.
    if (!in.facespaces.given || !in.facetextures.given) return;
    for (int32_t j = 0; j < in.facecount; ++j) {
        int32_t m = order.map[size_t(j)];
        // Only faces numbered among the textured ones get mapped coordinates.
        if (m < 0 || m >= order.textured) continue;
        uint8_t space = static_cast<uint8_t>(in.facespaces[j]);
        // spacekinds[space] is in range: checkmodelinput required spacekinds and bounded every
        // face's space.
        if (space == nospace || static_cast<uint8_t>(in.spacekinds[space]) != spaceplanar) continue;
        for (const auto& point : in.spacepoints)
            limit(vertexnumber(point[space]) < in.vertexcount, "texture space point out of range");
    }
}

}  // namespace rastel
