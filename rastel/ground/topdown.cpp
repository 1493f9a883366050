// The ground drawn flat as a map: a square of `step` pixels per tile, tile
// z = 0 at the bottom, each triangle Gouraud-filled without depth.
#include "rastel/ground/topdown.h"

#include <xmmintrin.h>

#include "rastel/util/simd/float4.h"
#include "rastel/canvas/boundtarget.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/tables.h"
#include "rastel/canvas/texturecache/textureinfo.h"
#include "rastel/ground/complexground.h"
#include "rastel/ground/ground.h"
#include "rastel/ground/groundtextures.h"
#include "rastel/raster/gouraudtriangle.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

namespace {

// Snaps a coordinate to a whole value through simd::truncatetoint, so triangle corners of
// neighbouring tiles land on the same pixels.
float wholepixel(float x) { return static_cast<float>(simd::truncatetoint(x)); }

// 0xAARRGGBB as 8.8 words B, G, R, A; words 4 to 7 stay 0.
void setcolour(u16x8& words, uint32_t colour) {
    // Each byte c of the colour goes to word c shifted into the high byte, e.g. 0xFF336699 gives
    // words 0x9900, 0x6600, 0x3300, 0xFF00.
    for (int c = 0; c < 4; ++c) words.word[c] = static_cast<uint16_t>(((colour >> (8 * c)) & 0xFF) << 8);
}

}  // namespace

// drawtiles calls this before its first row, so a null array raises here, before any row is read.
int32_t javavisibilityrows::count() {
    if (array == nullptr) throw new NullPointerException();
    return pinenv->GetArrayLength(array);
}

// The previous row's pin and local reference go first, so at most one row is pinned at a time; a
// null element yields length 0, and none of its bytes is read.
visibilityrow javavisibilityrows::row(int32_t r) {
    release();
    current = static_cast<jbyteArray>(pinenv->GetObjectArrayElement(array, r));
    if (current == nullptr) return {nullptr, 0};
    pin.emplace(current);
    return {pin->elements, pin->length()};
}

// The pin is released before its local reference is deleted, since releasing the elements needs
// the array reference; the destructor calls this for the last row.
void javavisibilityrows::release() {
    pin.reset();
    if (current != nullptr) pinenv->DeleteLocalRef(current);
    current = nullptr;
}

void ground::drawtiles(renderstate& state, int32_t x0, int32_t y0, int32_t scale, int32_t xfrom, int32_t zfrom,
                       int32_t xto, int32_t zto, visibilityrows& rows) {
    // An empty x range returns before rows.count(), so the array is never touched.
    if (state.context == nullptr) throw new IllegalStateException("No render context");
    if (xfrom >= xto) return;
    // step is the whole part of scale / 256, e.g. scale 1024 gives 4 pixels; base is the bottom
    // edge, e.g. y0 10, five columns, scale 1024 gives 30, and each later z draws step pixels
    // higher.
    const float step = static_cast<float>(scale >> 8);
    const float base =
        static_cast<float>(static_cast<int64_t>(y0) + (static_cast<int64_t>(zto) - zfrom) * scale / 256);
    float left = static_cast<float>(x0);
    // Rows and bytes past the array's end are 0: nothing after them draws.
    const int64_t rowcount = std::min<int64_t>(static_cast<int64_t>(xto) - xfrom, rows.count());
    try {
        for (int32_t r = 0; r < rowcount; ++r, left += step) {
            const visibilityrow row = rows.row(r);
            const int64_t x = static_cast<int64_t>(xfrom) + r;
            const int64_t columns = std::min<int64_t>(static_cast<int64_t>(zto) - zfrom, row.length);
            float y = base;
            for (int32_t i = 0; i < columns; ++i, y -= step) {
                const int64_t z = static_cast<int64_t>(zfrom) + i;
                // Sums are in 64 bits, so tiles outside the ground are skipped rather than wrapped
                // into range.
                if (row.bytes[i] == 0 || x < 0 || x >= width || z < 0 || z >= height) continue;
                genericground* tile = tiles[tileindex(static_cast<int32_t>(x), static_cast<int32_t>(z))];
                if (tile != nullptr)
                    tile->drawtopdown(&state, *this, static_cast<int32_t>(x), static_cast<int32_t>(z), left, y, step);
            }
        }
    } catch (const targetchanged&) {
        // A texture request changed the target: nothing after it is drawn.
    }
}

void ground::drawtiles(renderstate& state, int32_t x0, int32_t y0, int32_t scale, int32_t xfrom, int32_t zfrom,
                       int32_t xto, int32_t zto, jobjectArray visible) {
    // The wrapper releases the last pinned row when it leaves scope, also when an exception passes
    // through.
    javavisibilityrows rows(visible);
    drawtiles(state, x0, y0, scale, xfrom, zfrom, xto, zto, rows);
}

void complexground::drawtopdowntriangle(renderstate* state, ground& owner, int32_t x, int32_t z, int32_t place,
                                        const uint8_t* triple, int32_t textureposition, float left, float top,
                                        float step) {
    bool flat = false;
    uint32_t flatcolour = 0;
    // A negative or out-of-range texture position keeps the corner colours.
    if (textureposition >= 0 && static_cast<uint32_t>(textureposition) < textureids.count<2>()) {
        const int16_t id = textureids.as<int16_t>()[textureposition];
        texturecache* cache = state != nullptr && state->context != nullptr ? state->context->textures : nullptr;
        // A request that changed the render target raises targetchanged.
        const boundtarget before = currenttarget();
        const textureinfo* info = groundtextureinfo(cache, id);
        requirestillbound(before);
        if (info != nullptr && !info->optional) {
            flat = true;
            flatcolour = hsltable[static_cast<uint16_t>(info->colour)];
        }
    }
    // Read only now: a texture request may have moved the tile's blocks.
    const allocatedmemory& colours = mapcolours.isnull() ? cornercolours : mapcolours;
    const float4* position = vertices.as<float4>();
    // A vertex maps as (offset * step) / tilesize, e.g. an offset of 64 with tilesize 128 and step
    // 4 lands 2 pixels from left; z is subtracted from top, so larger z is higher.
    const float size = static_cast<float>(owner.tilesize), inverse = 1.0f / size;
    const float originx = static_cast<float>(x) * size, originz = static_cast<float>(z) * size;
    trianglerecord record{};
    for (int k = 0; k < 3; ++k) {
        const float4& v = position[triple[k]];
        record.vertices[k] = {{wholepixel(((v.x - originx) * step) * inverse + left),
                               wholepixel(top - ((v.z - originz) * step) * inverse), 0.0f, 1.0f}};
        // Triangle place p uses corners 3p to 3p + 2, e.g. place 2 reads 6, 7 and 8.
        const uint32_t corner = 3 * static_cast<uint32_t>(place) + k;
        // A tile without colours of its own (all map-only, no map colours) shows 0.
        uint32_t colour = corner < colours.count<4>() ? colours.as<uint32_t>()[corner] : 0;
        setcolour(record.colours[k], flat ? flatcolour : colour);
    }
    drawgouraudtriangle<false, false, buffers::colouronly, alphamode::opaque>(record);
}

}  // namespace rastel
