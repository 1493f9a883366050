// The render state's own screen-space primitives: a Gouraud triangle from
// three points and colours, and a thick line drawn as a flat quad.
#pragma once
#include <cstdint>

#include "rastel/raster/modes.h"
#include "rastel/raster/records.h"

namespace rastel {

// <colourdepth>: tests depth (never writes it) and writes the Gouraud
// colour. <depthonly>: walks the rows and writes nothing.
template <buffers b>
void fillscreenspan(spanrecord& s);
template <buffers b>
void drawscreentriangle(const trianglerecord& t);

// Flat colour, no depth: every pixel of the span gets spanrecord::colour.
void fillspan2d(spanrecord& s);
void filltriangle2d(const trianglerecord& t);

// A line of the given width as two flat triangles, into a context's colour
// buffer, end points taken relative to its clip rectangle's corner.
void drawthickline(const uint32_t* colourbuffer, int32_t clipleft, int32_t cliptop, int32_t x0, int32_t y0,
                   int32_t x1, int32_t y1, uint32_t colour, int32_t width);

// One Gouraud triangle in screen pixels, into whichever buffers are bound.
void drawscreengouraud(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour0,
                       uint32_t colour1, uint32_t colour2);

}  // namespace rastel
