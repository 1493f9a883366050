/*
 * Builds the byte-linked use order in number order and checks that its links form one complete
 * list.
 */
#include "rastel/canvas/texturecache/lrulist.h"

namespace rastel {

void lrulist::reset() {
    for (int e = 0; e < entries; ++e) {
        next[e] = static_cast<uint8_t>(e + 1 < entries ? e + 1 : none);
        prev[e] = static_cast<uint8_t>(e > 0 ? e - 1 : none);
    }
    head = 0;
    tail = entries - 1;
}

bool lrulist::isvalid() const {
    if (head >= entries || tail >= entries || prev[head] != none || next[tail] != none) return false;
    // seen stops the walk on a repeated entry, so a cycle cannot loop forever.
    bool seen[entries] = {};
    int count = 0;
    uint8_t before = none;
    for (uint8_t e = head; e != none; before = e, e = next[e]) {
        if (e >= entries || seen[e] || prev[e] != before) return false;
        seen[e] = true;
        ++count;
    }
    // count == entries means every entry is reachable from head, and before == tail means the walk
    // ended where tail says.
    return count == entries && before == tail;
}

}  // namespace rastel
