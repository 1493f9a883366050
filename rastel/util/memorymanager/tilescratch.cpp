#include "rastel/util/memorymanager/tilescratch.h"

namespace rastel {

// Constructed at load in this order, released at unload in the reverse one.
allocatedmemory tilescratchvertices;
allocatedmemory tilescratchheightblend;
allocatedmemory tilescratchcolours;
allocatedmemory tilescratchlitcolours;
allocatedmemory tilescratchtextures;
allocatedmemory tilescratchrecords;

}  // namespace rastel
