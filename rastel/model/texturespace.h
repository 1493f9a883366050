// Texture coordinates of a model's textured faces, computed at construction
// from texture spaces: planar (three points), cylindrical, cube and spherical
// (an axis, an angle about it, scales and offsets around the centre of the
// faces that use the space).
#pragma once
#include <cstdint>

#include "rastel/model/modelinput.h"

namespace rastel {

struct model;
struct faceorder;

struct texturespace {
    float u[3];  // the first surface direction, scaled
    float a[3];  // the axis, scaled
    float w[3];  // the second surface direction, scaled
    float centre[3];
    float low[3] = {2.0e9f, 2.0e9f, 2.0e9f};  // box of the corners of the faces that use it
    float high[3] = {-2.0e9f, -2.0e9f, -2.0e9f};

    // The axes from the axis direction (p1, p2, p3; p2 in 1/32767 of a unit
    // vector), the turn about it (256 to a full turn) and the three scales.
    void basis(int16_t p1, int16_t p2, int16_t p3, int8_t angle, float e, float f, float g);

    // (u, v) of one corner on one side of a cube mapping, then turned by
    // `rotation` quarter turns; offsets in textures.
    void cubecoords(int side, uint8_t rotation, const float* corner, float o1, float o2, float o3,
                    float uv[2]) const;
};

// textureids and texturecoords of a model being built (no texture-id array
// or no textured faces: nothing).
void buildtexturecoords(model& m, const modelinput& input, const faceorder& order);

}  // namespace rastel
