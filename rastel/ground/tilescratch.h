// The arrays one complex tile is built in. The tile builder fills them, the
// new tile takes them over, and whatever a failed build leaves is released
// with the scratch itself: nothing outlives the build.
#pragma once
#include "rastel/util/memorymanager/allocatedmemory.h"

namespace rastel {

struct tilescratch {
    allocatedmemory vertices;     // allocatearray<16,16>: float4 positions
    allocatedmemory heightblend;  // allocatearray<2,2>: one per vertex
    allocatedmemory colours;      // allocatearray<4,4>: texture-blended colours
    allocatedmemory litcolours;   // allocatearray<4,4>: sun-lit colours
    allocatedmemory textures;     // allocatearray<2,2>: texture id per triangle
    allocatedmemory records;      // allocatearray<12,4>: record per triangle
};

}  // namespace rastel
