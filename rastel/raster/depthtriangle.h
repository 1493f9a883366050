// Depth-only triangles: drawn into the depth buffer alone (no colour buffer
// bound), so that later passes can test against it.
#pragma once
#include <cstdint>

#include "rastel/raster/records.h"

namespace rastel {

// Three indices into a render state's screenvertices.
struct vertextriple {
    uint8_t a, b, c;
};

// Tests depth (new <= stored) and writes it; touches no colour buffer.
void filldepthspan(spanrecord& s);
// The setup frame with x and depth edges only; calls filldepthspan.
void drawdepthtriangle(const trianglerecord& t);

// The trivial reject of the 3D path against the cull box, then the
// back-face test; true when the triangle (a, b, c) is to be drawn.
bool survivescull(const float* a, const float* b, const float* c);

}  // namespace rastel
