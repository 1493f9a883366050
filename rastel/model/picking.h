// Two queries of a model drawn with a given transform: whether a screen point
// hits it, and its listed triangles transformed into whole numbers.
#pragma once
#include <cstdint>

namespace rastel {

struct model;
struct renderstate;

// The screen rectangle of the projected bounding box must hold (x, y)
// strictly; then, unless boxonly, the screen rectangle of some face whose
// corners all have non-negative depth, edges included. Hidden and invisible
// faces count. Uses the render state's screenvertices as scratch. matrix: 16
// floats, 16-byte aligned. IllegalStateException without a render context.
bool pickmodel(model& m, renderstate& state, int32_t x, int32_t y, const float* matrix, bool boxonly);

// The ints gettransformedtriangles writes: three per listed index.
int64_t transformedtriangleints(const model& m);
// For each index of triangleindices (3 x trianglecount + extraindexcount),
// the vertex through matrix alone, each coordinate truncated by the
// processor (NaN and out of range give 0x80000000), into out[3k .. 3k + 2].
void gettransformedtriangles(const model& m, const float* matrix, int32_t* out);

}  // namespace rastel
