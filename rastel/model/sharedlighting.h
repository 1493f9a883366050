// Light sharing between two models that meet at a seam: coinciding vertices
// of both get a shared normal, their own normal plus their partners', which
// the face loops' smooth lighting uses in place of their own.
#pragma once
#include <cstdint>

namespace rastel {

struct model;

// (dx, dy, dz): b's origin in a's coordinates. Raises IllegalStateException
// when a, then b, lacks FM_SHARELIGHT; recomputes the bounds and normals of
// a, then of b; allocates sharednormals (zeroed) in each model's own arena
// at the first pair.
void sharelight(model& a, model& b, int32_t dx, int32_t dy, int32_t dz);

}  // namespace rastel
