// The two records of the triangle rasteriser: the trianglerecord a caller
// fills for one triangle setup, and the spanrecord a setup fills and a span
// filler advances row by row, through the upper half of the triangle and on
// through its lower half in the same call. Both live on the caller's stack;
// every vector field is a 16-byte aligned group that the SIMD code loads and
// stores whole.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rastel/util/simd/float4.h"

namespace rastel {

struct alignas(16) trianglerecord {
    f32x4 vertices[3];      // {x, y, z, w}: pixels (y down), depth, depth again
    u16x8 colours[3];       // words 0-3: 8.8 colour B, G, R, A; words 4-7 unused (0)
    f32x4 texcoords[3];     // {u, v, u, v}: texels of the 128 x 128 texture
    f32x4 mapscales[3];     // ground mappings
    f32x4 mapoffsets[3];    // ground mappings
    u32x4 shadowmapping;    // {shift, 0, 0, 0}
    f32x4 blendfactors;     // {E0, E1, E2, -}: height-blend factor per vertex
    f32x4 blendcolour;      // B, G, R, A bytes times 256
    uint32_t colour;        // flat 0xAARRGGBB of a 2D triangle
    uint32_t constalpha;    // weight a times 0x00010001
    const uint32_t* texels;
    const uint32_t* texels2;
    const uint32_t* texels3;
    const uint8_t* shadowmap;
};

struct spanrecord;

// The lower half of a triangle as the setup prepares it: after the upper
// half's rows the filler goes on with `rows` more (0: none; a record filled
// by hand for a filler sets rows to 0 and needs nothing else here).
// begin(s) turns the record to it: in the edges and each field the setup
// interpolates, the lanes or words set in `restartlanes` (one side) take
// this block's values, and the steps become this block's.
struct alignas(16) lowerhalf {
    u32x4 restartlanes;
    f32x4 edges, edgesstep;
    u16x8 colours;
    i16x8 coloursstep;
    u16x8 secondary;
    i16x8 secondarystep;
    f32x4 texcoords, texcoordsstep;
    f32x4 weights, weightsstep;
    int32_t rows;
    void (*begin)(spanrecord&);
};

struct alignas(16) spanrecord {
    int32_t row;            // current screen row; +1 per row drawn
    int32_t rows;           // rows of the upper half; never changed by a filler
    uint32_t colour;
    uint32_t constalpha;
    const uint32_t* texels;
    const uint32_t* texels2;
    const uint32_t* texels3;
    const uint8_t* shadowmap;
    u32x4 shadowmapping;
    f32x4 edges;            // {x left, z left, x right, z right}
    f32x4 edgesstep;
    u16x8 colours;          // left B, G, R, A in words 0-3, right in 4-7
    i16x8 coloursstep;      // added with 16-bit wrap-around
    u16x8 secondary;
    i16x8 secondarystep;
    f32x4 texcoords;        // {u/z left, v/z left, u/z right, v/z right}
    f32x4 texcoordsstep;
    f32x4 weights;          // ground triple mappings
    f32x4 weightsstep;
    f32x4 mapscales[3];
    f32x4 mapoffsets[3];
    lowerhalf lower;
};

// Pointers are 8 bytes here, so the scalar fields before the first vector
// take 48 bytes, and the records grow accordingly.
static_assert(offsetof(trianglerecord, colours) == 48);
static_assert(offsetof(trianglerecord, texcoords) == 96);
static_assert(offsetof(trianglerecord, shadowmapping) == 240);
static_assert(offsetof(trianglerecord, blendfactors) == 256);
static_assert(offsetof(trianglerecord, blendcolour) == 272);
static_assert(offsetof(trianglerecord, colour) == 288);
static_assert(offsetof(trianglerecord, texels) == 296);
static_assert(offsetof(trianglerecord, shadowmap) == 320);
static_assert(sizeof(trianglerecord) == 336);

static_assert(offsetof(spanrecord, texels) == 16);
static_assert(offsetof(spanrecord, shadowmap) == 40);
static_assert(offsetof(spanrecord, shadowmapping) == 48);
static_assert(offsetof(spanrecord, edges) == 64);
static_assert(offsetof(spanrecord, colours) == 96);
static_assert(offsetof(spanrecord, secondary) == 128);
static_assert(offsetof(spanrecord, texcoords) == 160);
static_assert(offsetof(spanrecord, weights) == 192);
static_assert(offsetof(spanrecord, mapscales) == 224);
static_assert(offsetof(spanrecord, mapoffsets) == 272);
static_assert(offsetof(spanrecord, lower) == 320);

// Lane masks of a group of four pixels (all ones enables a lane).
// leadmasks[k]: lanes k to 3, for the group holding a span's first pixel.
// endmasks[k]: lanes 0 to 3 - k, for a span ending inside that group.
// tailmasks[k]: lanes 0 to k - 1, for the last, partial group of k pixels.
alignas(16) inline constexpr uint32_t leadmasks[4][4] = {
    {~0u, ~0u, ~0u, ~0u}, {0, ~0u, ~0u, ~0u}, {0, 0, ~0u, ~0u}, {0, 0, 0, ~0u}};
alignas(16) inline constexpr uint32_t endmasks[4][4] = {
    {~0u, ~0u, ~0u, ~0u}, {~0u, ~0u, ~0u, 0}, {~0u, ~0u, 0, 0}, {~0u, 0, 0, 0}};
alignas(16) inline constexpr uint32_t tailmasks[4][4] = {
    {0, 0, 0, 0}, {~0u, 0, 0, 0}, {~0u, ~0u, 0, 0}, {~0u, ~0u, ~0u, 0}};

// The least row count of an edge before its reciprocal (float bits 0x358637BD).
inline constexpr float leastrows = 1e-6f;

}  // namespace rastel
