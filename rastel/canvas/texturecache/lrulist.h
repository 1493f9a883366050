// Use order of the texture cache's 200 entries: a doubly linked list of
// entry numbers in byte-sized links, least recently used at the head.
#pragma once
#include <cstdint>

namespace rastel {

struct lrulist {
    static constexpr int entries = 200;
    static constexpr uint8_t none = 255;  // past the tail, before the head

    uint8_t head;  // least recently used
    uint8_t tail;  // most recently used
    uint8_t next[entries];  // toward the tail
    uint8_t prev[entries];  // toward the head

    // Number order: head 0, tail 199, so the first loads take 0, 1, 2, ...
    void reset();

    // Makes e the most recently used entry; the tail stays where it is.
    void touch(uint8_t e) {
        if (e == tail) return;
        uint8_t before = prev[e];
        uint8_t after = next[e];  // not none: e is not the tail
        if (before == none) head = after;
        else next[before] = after;
        prev[after] = before;
        prev[e] = tail;
        next[e] = none;
        next[tail] = e;
        tail = e;
    }

    // Walks the whole list: 200 distinct entries from head to tail, every
    // link mirrored (next[prev[e]] == e), none at both ends.
    bool isvalid() const;
};

}  // namespace rastel
