// What Java passes to build a model: parallel arrays and counts, indexed by
// Java vertex, Java face and texture space. The arrays are borrowed (pinned
// Java arrays, or a test's vectors) for the length of the construction.
#pragma once
#include <cstdint>

namespace rastel {

// A billboard's record in Java's input: anchor face, width, height, texture,
// colour operation, blend, one more value; its label comes after all records.
constexpr int32_t billboardrecordints = 7;
// The billboards an input array of this length describes (record and label each).
constexpr int32_t billboardsin(int32_t length) { return length / (billboardrecordints + 1); }

class memorymanager;

// A borrowed array; `given` is false for a null Java array.
template <class T>
struct inputarray {
    const T* elements = nullptr;
    int32_t length = 0;
    bool given = false;

    T operator[](int64_t i) const { return elements[i]; }
};

// The texture-space kinds of `spacekinds`.
enum spacekind : uint8_t { spaceplanar = 0, spacecylindrical = 1, spacecube = 2, spacespherical = 3 };
// A face's texture space byte: no space.
constexpr uint8_t nospace = 255;

// The limits of a construction.
constexpr int32_t maximumfaces = 16768;      // faces of one model, and the draw's work areas
constexpr int32_t maximumvertices = 65535;   // vertex numbers are 16 bits
constexpr int32_t maximumlabel = 255;        // label tables count 256 labels

struct modelinput {
    memorymanager* manager = nullptr;  // the pool's arena; required
    int32_t vertexcount = 0;
    int32_t normalcount = 0;
    inputarray<int32_t> x, y, z;       // required, vertexcount each
    inputarray<int32_t> vertexlabels;  // negative = none
    inputarray<int16_t> vertexmasks;   // copied whole
    int32_t facecount = 0;             // F, Java faces
    inputarray<int16_t> corners[3];    // required, F each; vertex numbers read unsigned
    inputarray<int8_t> facetypes;      // 0 smooth, 1 flat, 2 hidden
    inputarray<int8_t> facealphas;
    inputarray<int8_t> facespaces;     // texture space per face, nospace = none
    inputarray<int16_t> facehsl;       // required
    inputarray<int16_t> facetextures;  // -1 = untextured
    inputarray<int32_t> facelabels;    // read below min(length, F)
    inputarray<int16_t> facemasks;
    int32_t spacecount = 0;            // S
    inputarray<int8_t> spacekinds;     // spacekind
    inputarray<int16_t> spacepoints[3];  // planar: vertex numbers; others: the axis
    inputarray<int32_t> spacesizes[3];
    inputarray<int8_t> spaceangles;     // 256 to a full turn
    inputarray<int8_t> spacerotations;  // quarter turns of the computed (u, v)
    inputarray<int32_t> spaceoffsets[3];  // 1/256 of a texture
    inputarray<int32_t> triangleindices;  // copied whole
    int32_t trianglecount = 0;
    int32_t extraindexcount = 0;
    uint32_t functionmask = 0;
    uint32_t flags = 0;
    int32_t lightnessscale = 0;
    int32_t contrast = 0;
    inputarray<int32_t> billboards;  // B records of billboardrecordints, then B labels
};

}  // namespace rastel
