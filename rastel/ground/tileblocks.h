// The blocks of a tile and its ground that the tile's 3D draw reads, seen
// through an arenaview: a texture request may call Java, which may move them.
#pragma once
#include <cstdint>

#include "rastel/ground/complexground.h"
#include "rastel/ground/ground.h"
#include "rastel/util/memorymanager/arenaview.h"

namespace rastel {

struct tileblocks {
    const complexground& tile;
    const ground& owner;
    const uint8_t* triples;        // 3 vertex indices per triangle, all kinds
    const uint8_t* lightclasses;   // null until classified
    const tilemapping* mappings;   // kinds 0 to 3
    const int16_t* textureids;
    const texturescale* scales;
    const float4* vertices;
    const uint32_t* cornercolours;
    const uint8_t* shadowstrip;
    const float4* normals;         // the ground's, per grid vertex

    tileblocks(const complexground& tile, const ground& owner) : tile(tile), owner(owner) {}
    void take() {
        triples = tile.triangles.as<uint8_t>();
        lightclasses = tile.lightclasses.as<uint8_t>();
        mappings = tile.mappings.as<tilemapping>();
        textureids = tile.textureids.as<int16_t>();
        scales = tile.texturescales.as<texturescale>();
        vertices = tile.vertices.as<float4>();
        cornercolours = tile.cornercolours.as<uint32_t>();
        shadowstrip = tile.shadowstrip.as<uint8_t>();
        normals = owner.normals.as<float4>();
    }
};

using tileview = arenaview<tileblocks>;

}  // namespace rastel
