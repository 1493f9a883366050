// The attribute loops of the vertex fill, on plain pointers: each writes one
// attribute of count vertices into caller-supplied interleaved vertex memory.
// The JNI natives check the arrays, the indices and the texture ids before
// they call these; the loops themselves trust their input.
#pragma once
#include <cstdint>
#include <cstring>

#include "gorvin/nativeinterfacepeer.h"
#include "gorvin/sunlight.h"

namespace gorvin {

// Vertex i starts at address + offset + i × stride; the caller's memory has
// no alignment promise, so every store is a memcpy.
class VertexMemory {
public:
    VertexMemory(uint64_t address, int32_t offset, int32_t stride)
        : first(address + static_cast<uint64_t>(int64_t{offset})), stride(int64_t{stride}) {}

    template <class T>
    void store(int32_t vertex, int byte, T value) const {
        const uint64_t at = first + static_cast<uint64_t>(vertex * stride) + static_cast<uint64_t>(byte);
        std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(at)), &value, sizeof value);
    }

private:
    uint64_t first;
    int64_t stride;
};

// The largest of indices[0..count), or -1 when count <= 0.
int32_t maxIndex(const uint16_t* indices, int32_t count);

// The first texture id read through indices that is neither notexture nor
// below textureCount, or -1 when all are usable.
int32_t badTexture(const uint16_t* textures, const uint16_t* indices, int32_t count, int32_t textureCount);

// Three floats at bytes 0, 4, 8: the model position indices[i], each 32-bit
// integer rounded to the nearest float.
void copyPositions(const int32_t* x, const int32_t* y, const int32_t* z, const uint16_t* indices,
                   int32_t count, const VertexMemory& out);

// One colour word: (255 - transparency) << 24 | shaded colour, from model
// element indices[i]. textures may be null (no texture).
void copyColours(const NativeInterfacePeer& peer, const int16_t* hsl, const uint8_t* transparency,
                 const uint16_t* textures, uint32_t lightness, const uint16_t* indices, int32_t count,
                 const VertexMemory& out);

// As copyColours, lit by the sun with the normal and magnitude of output
// vertex i (not remapped).
void copyLighting(const NativeInterfacePeer& peer, const int16_t* hsl, const uint8_t* transparency,
                  const uint16_t* textures, const int16_t* nx, const int16_t* ny, const int16_t* nz,
                  const uint8_t* magnitudes, uint32_t lightness, int32_t scaleDivisor,
                  const uint16_t* indices, int32_t count, const VertexMemory& out);

// Three floats: the normal of vertex i scaled by scale / magnitude, or by
// defaultScale where the magnitude byte is 0.
void copyNormals(const int16_t* nx, const int16_t* ny, const int16_t* nz, const uint8_t* magnitudes,
                 float scale, float defaultScale, int32_t count, const VertexMemory& out);

// Two raw 32-bit words, bit for bit.
void copyTexCoords(const uint32_t* u, const uint32_t* v, int32_t count, const VertexMemory& out);

}  // namespace gorvin
