// Six process-wide handles the ground's tile building points at its scratch
// arrays while it builds one tile, shares with the new tile and empties
// again. Empty from load (no allocation) to unload, when they are released.
#pragma once
#include "rastel/util/memorymanager/allocatedmemory.h"

namespace rastel {

extern allocatedmemory tilescratchvertices;     // allocatearray<16,16>: float4 positions
extern allocatedmemory tilescratchheightblend;  // allocatearray<2,2>: one per vertex
extern allocatedmemory tilescratchcolours;      // allocatearray<4,4>: texture-blended colours
extern allocatedmemory tilescratchlitcolours;   // allocatearray<4,4>: sun-lit colours
extern allocatedmemory tilescratchtextures;     // allocatearray<2,2>: texture id per triangle
extern allocatedmemory tilescratchrecords;      // allocatearray<12,4>: record per triangle

}  // namespace rastel
