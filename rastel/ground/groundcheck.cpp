// The ground's invariants (see ground.h), walked whole for the tests.
#include <set>

#include "rastel/ground/ground.h"
#include "rastel/ground/groundshadow.h"

namespace rastel {

namespace {

// Walks one circular list from its head; every node must be in `nodes`,
// seen once, with consistent back links. Counts into `seen`.
bool listvalid(const lightnode& head, const lightnode* nodes, std::set<const lightnode*>& seen) {
    // Starting from the head makes the first node's back link point at the head; when the list is
    // empty the loop never runs and the final test requires head.prev to be the head itself.
    const lightnode* previous = &head;
    for (const lightnode* node = head.next; node != &head; node = node->next) {
        if (node == nullptr || node->prev != previous) return false;
        // Each node must lie inside the groundlights-long lightnodes array, so a link into any
        // other memory fails here.
        if (node < nodes || node >= nodes + groundlights) return false;
        // The set is shared between both lists, so a node reached twice in one list, or reached
        // from both lists, fails.
        if (!seen.insert(node).second) return false;
        previous = node;
    }
    return head.prev == previous;
}

}  // namespace

// The free and used lists together must hold every node of the array exactly once.
bool ground::listsvalid() const {
    std::set<const lightnode*> seen;
    return listvalid(freelights, lightnodes, seen) && listvalid(usedlights, lightnodes, seen) &&
           static_cast<int32_t>(seen.size()) == groundlights;
}

bool ground::tilesvalid() const {
    std::set<const genericground*> owned;
    // With no shadow map n is 0, so any tile that still holds a shadow strip fails below.
    const int32_t n = groundshadow != nullptr ? groundshadow->texelspertile : 0;
    for (int32_t i = 0; i < tiles.count; ++i) {
        const genericground* tile = tiles[i];
        if (tile == nullptr) continue;
        if (!owned.insert(tile).second) return false;
        if (!tile->shadowstrip.isnull()) {
            // A strip is n rows of striprowbytes plus one byte; for example, n = 4 gives 4 * 256 +
            // 1 = 1025 bytes.
            if (n == 0 || tile->shadowstrip.count<1>() != static_cast<uint32_t>(n * striprowbytes + 1)) return false;
            // The square's n columns must fit between firststripcolumn and the row's end; for n =
            // 128, columns 4 through 128 are accepted.
            if (tile->shadowcolumn < firststripcolumn || tile->shadowcolumn + n > striprowbytes) return false;
        }
        if (!tile->tilelights.isnull()) {
            const uint32_t records = tile->tilelights.count<sizeof(tilelightrecord)>();
            if (tile->lightindex >= records) return false;
            const tilelightrecord& record = tile->tilelights.as<tilelightrecord>()[tile->lightindex];
            if (record.count > lightspertile) return false;
            for (int32_t k = 0; k < record.count; ++k)
                if (record.nodes[k] < lightnodes || record.nodes[k] >= lightnodes + groundlights) return false;
        }
    }
    return true;
}

bool ground::isvalid() const {
    // A tileshift of at most 30 keeps 1 << tileshift inside int32.
    if (tileshift < 0 || tileshift > 30 || tilesize != (1 << tileshift)) return false;
    if (width < 0 || height < 0) return false;
    // Vertices run one past the tiles on each axis; for example, width 3 and height 2 give 12
    // vertices and 6 tiles.
    const int64_t vertices = (static_cast<int64_t>(width) + 1) * (static_cast<int64_t>(height) + 1);
    const int64_t tilecount = static_cast<int64_t>(width) * height;
    // Each vertex has a 4-byte height and a 16-byte float4 normal.
    if (heights.count<4>() != vertices || normals.count<16>() != vertices) return false;
    if (!shades.isnull() && shades.count<1>() != vertices) return false;
    if (tiles.count != tilecount || (tilecount > 0 && tiles.elements == nullptr)) return false;

    const bool keeps = (flags & groundkeepshadows) != 0;
    if (keeps && (flags & groundhidemarked)) return false;
    // The shadow map and the dirty-tile bytes must exist exactly when the keep-shadows flag is
    // set.
    if (keeps != (groundshadow != nullptr) || keeps == dirtytiles.isnull()) return false;
    if (groundshadow != nullptr) {
        const int32_t n = groundshadow->texelspertile;
        // For example, a tilesize of 512 with a shadowshift of 2 gives n = 128.
        if (n < 1 || n > maxtexelspertile || n != (tilesize >> groundshadow->shadowshift)) return false;
        // The two extra texels are the map's one-texel border on each side.
        if (groundshadow->width != static_cast<int64_t>(width) * n + 2 ||
            groundshadow->height != static_cast<int64_t>(height) * n + 2)
            return false;
        if (groundshadow->bytes.count<1>() != static_cast<int64_t>(groundshadow->width) * groundshadow->height)
            return false;
        if (dirtytiles.count<1>() != tilecount) return false;
        for (int64_t i = 0; i < tilecount; ++i)
            if (dirtytiles.as<uint8_t>()[i] > 1) return false;
        if (!shadowatlas.isnull() && (atlascolumn < firststripcolumn || atlascolumn + n > striprowbytes))
            return false;
    }
    // The lists and tiles are checked last, because tilesvalid indexes tiles and reads
    // texelspertile, and both are checked above.
    return listsvalid() && tilesvalid();
}

}  // namespace rastel
