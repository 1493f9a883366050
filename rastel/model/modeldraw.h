// The model draw: decides whether anything of a model can be seen, reports
// where it lands on the screen, brings its derived data up to date, moves the
// context's point lights into its space and hands it to one face loop.
#pragma once
#include <cstdint>

namespace rastel {

struct model;
struct renderstate;

// transform: 16 floats, four rows, 16-byte aligned, taking the model to the
// world. extent: six ints or null; written only for a model that survives
// the cull (axis ends on the screen, on-screen radius, 1). Raises
// IllegalStateException "No render context" when there is none and
// something is to be drawn.
void drawmodel(model& m, renderstate& state, const float* transform, int32_t* extent);

}  // namespace rastel
