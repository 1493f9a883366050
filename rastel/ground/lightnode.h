// The ground's point lights as the tiles see them: the pool of light nodes,
// linked in two circular lists whose head is a node of its own (the end
// marker), and the per-tile record of up to four lights.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rastel/canvas/float4.h"

namespace rastel {

struct lightnode {
    lightnode* next;
    lightnode* prev;
    int32_t id;           // Java's id of the light
    uint16_t intensity;   // 0 to 256; 0 adds nothing
    uint32_t colour;      // 0x00RRGGBB
};

// Lights at most a ground holds at once, and a tile.
constexpr int32_t groundlights = 255;
constexpr int32_t lightspertile = 4;

// Corners in the order (x, z), (x, z + 1), (x + 1, z + 1), (x + 1, z).
struct tilelightrecord {
    uint8_t count;                             // lights stored, 0 to 4
    uint16_t strength[4][lightspertile];       // [corner][light], 0 to 256
    lightnode* nodes[lightspertile];
    uint8_t masks[lightspertile];              // Java's mask value for this tile
};
// Records hold 8-byte pointers: blocks are allocated by sizeof and alignof.
static_assert(alignof(tilelightrecord) == alignof(lightnode*));
static_assert(offsetof(tilelightrecord, strength) == 2);

// A world point in 64 bits: vertex positions are grid index x tile size.
struct groundpoint {
    int64_t x, y, z;
};

// Strength 0 to 256 of a light at `light` reaching `range` at a ground vertex
// with this normal: (1 - (len / range)^2) x (normal . direction) x 2, each
// factor at least 0, the product at most 1, times 256 truncated. A light on
// the vertex itself gives 256 when range > 0, else 0.
int32_t pointlightfalloff(const groundpoint& light, const groundpoint& vertex, const float4& normal, int64_t range);

// -- circular lists with the head as end marker: head.next is the front.

inline void makeempty(lightnode& head) { head.next = head.prev = &head; }
inline bool isempty(const lightnode& head) { return head.next == &head; }

inline void linkfront(lightnode& head, lightnode* node) {
    node->next = head.next;
    node->prev = &head;
    head.next->prev = node;
    head.next = node;
}

inline void unlinknode(lightnode* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = node->prev = nullptr;
}

}  // namespace rastel
