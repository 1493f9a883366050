// The triangles a frame of the demo scene hands to the rasteriser, captured
// inside a build of the renderer made for the frame benchmark only (the
// renderer's whole archive plus demo_recorder.cpp, loaded by the JVM in place
// of librastel.so). While recording, the scene's render state hands the model
// face loops and the ground tile draws setup tables of which every entry is a
// recorder that stores the record it is given, with the textures it reads,
// and passes it on unchanged to the renderer's setup in its place.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "rastel/raster/records.h"

#define DEMORECORDER_EXPORT __attribute__((visibility("default")))

namespace demorecorder {

// What the setup a triangle reached draws.
struct drawstyle {
    bool ground;        // a ground tile triangle, else a model face
    bool textured;
    uint8_t textures;   // 1, or 3 blended by weight (ground)
    uint8_t texelkind;  // rastel::texel of the face: 0 opaque, 1 colour key,
                        // 2 texel alpha, 3 constant alpha, 4 both of 1 and 3
    bool clamp;         // texture coordinates clamped, else wrapped
    bool scaled;        // ground mapping coordinates scaled and offset per texture
    bool shadowmap;     // ground texels darkened by the tile's shadow map
    bool fog;           // colours mixed toward the fog colour by depth
    bool depthtest, depthwrite;
    bool colour;        // false for the depth-only setups
};

struct recordedtriangle {
    rastel::trianglerecord record;
    uint16_t setup;     // which setup received it: styleof(setup), replay
};

struct recording {
    std::vector<recordedtriangle> triangles;
    // When recording stopped: the viewport (x, y, width, height in pixels,
    // y down), and fog: factor clamp((z - fogstart) * fogscale, 0, 1)
    // toward fogcolour (R, G, B bytes).
    int32_t viewport[4];
    float fogstart, fogscale;
    uint8_t fogcolour[3];
    // The 128 x 128 texels (0xAARRGGBB, rows packed) behind each texels
    // pointer the triangles hold, as they were when first met.
    std::map<const uint32_t*, std::vector<uint32_t>> textures;
};

// Hands the recorders to the current context's render states; every triangle
// they draw until stoprecording is kept.
DEMORECORDER_EXPORT void startrecording();
// Hands them the renderer's setups again and hands over what was recorded.
DEMORECORDER_EXPORT recording stoprecording();
DEMORECORDER_EXPORT drawstyle styleof(uint16_t setup);
// Clears the bound depth buffer (as the scene's frame does) and draws the triangles again through the
// setups that received them, into the bound target.
DEMORECORDER_EXPORT void replay(const std::vector<recordedtriangle>& triangles);

}  // namespace demorecorder
