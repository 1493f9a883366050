// The current render target and the values every 3D draw reads with it.
//
// The target is held twice: here, for the 3D path (triangle setups, span
// fillers, model draw), and in the current rendercontext's colourbuffer,
// depthbuffer, width and height, for the 2D operations. Every bind sets both,
// so that currentstride == rendercontext::width whenever a buffer is bound.
//
// Process-wide and unguarded: one Java thread at a time calls the renderer.
#pragma once
#include <cstdint>

#include "rastel/raster/buffers.h"
#include "rastel/util/simd/float4.h"

namespace rastel {

// Empty depth: a little below the largest finite float (bits 0x7F7FC99E).
constexpr float emptydepth = 3.4e38f;

// Colour buffer of the bound target (pixels 0xAARRGGBB), or null.
extern uint32_t* currentcolourbuffer;
// Depth buffer of the bound target (smaller is nearer), or null.
extern float* currentdepthbuffer;
// Pixels from one row of the bound buffers to the next; 0 when none is bound.
extern int32_t currentstride;

// Maps projected coordinates (-1 .. 1) to pixels and depths, and clips the
// rows and columns of the 3D draws. All 0 at load.
struct viewportrecord {
    int32_t x, y, width, height;
    float mindepth, maxdepth;
};
extern viewportrecord viewport;
// (width / 2, height / 2, (maxdepth - mindepth) / 2, 1)
extern float4 viewportscale;
// (x + width / 2, y + height / 2, mindepth + (maxdepth - mindepth) / 2, 0)
extern float4 viewportoffset;
// Lanes: x + width, y + height, trunc(maxdepth * 32767), trunc(mindepth *
// 32767), x, y, 0, 0; each the low 16 bits of its integer. Screen vertices
// packed into int16 lanes are compared with it to reject whole primitives.
extern i16x8 cullbox;

// Fog: a vertex at screen depth z has fog factor
// clamp((z - fogstart) * fogscale, 0, 1).
extern float fogstart;                 // 1.0 at load
extern float fogscale;                 // 1 / (1 - fogstart); 0.0 at load
extern float4 fogcolourvector;         // colour bytes * 256, lanes b, g, r, a
extern float4 heightblendcolourvector; // the same for the height-blend colour
// Distance term of the projection's far plane; read by the ground's tiles.
extern float fardistance;              // 0.0 at load

// Models that survived culling since Java last read the count.
extern int32_t drawnmodels;

// Which buffers are bound: the first choice of every 3D drawing path.
inline buffers currentbuffers() {
    if (currentcolourbuffer != nullptr)
        return currentdepthbuffer != nullptr ? buffers::colourdepth : buffers::colouronly;
    return currentdepthbuffer != nullptr ? buffers::depthonly : buffers::none;
}

}  // namespace rastel
