/*
 * Counts live tiles through the base constructor and destructor, and makes a tile's outline
 * shadow: a map sized from the tile size and the context's shift, reused or new, then filled by
 * the tile's own rendershadow.
 */
#include "rastel/ground/genericground.h"

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/shadow.h"
#include "rastel/ground/ground.h"

namespace rastel {

int32_t livetiles = 0;

genericground::genericground(uint32_t flags) : tileflags(static_cast<uint8_t>(flags)) { ++livetiles; }

genericground::~genericground() { --livetiles; }

shadow* genericground::getshadow(ground& owner, int32_t x, int32_t z, shadow* given) {
    if (tileflags == 0) return nullptr;
    int32_t n = shiftright(owner.tilesize, requirecurrentcontext().shadowshift);
    shadow* result = given;
    if (given != nullptr && given->fits(n, n)) {
        given->clear();
    } else {
        result = new shadow(owner.memory, n, n);  // n x n in 64 bits: OutOfMemory past 31
    }
    result->width = result->height = n;
    result->originx = result->originz = 0;
    result->endx = result->endz = n;
    try {
        rendershadow(owner, x, z, result);
    } catch (...) {
        // Only a map made here is deleted; a given map stays the caller's.
        if (result != given) delete result;
        throw;
    }
    return result;
}

}  // namespace rastel
