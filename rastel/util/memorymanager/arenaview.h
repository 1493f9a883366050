// The addresses of the arena blocks a draw reads, kept valid across calls
// into Java. Java may allocate in any arena, compact or grow it, or give an
// object other blocks, and each of these bumps addresschanges. The view
// holds the addresses `blocks` took from their handles and, on the first
// read after that count moved, lets it take them again: one compare per
// read, and no call site has to know which calls may reach Java.
//
// `blocks` is a small struct made from the objects its addresses come from
// (the view's constructor arguments); its take() reads the addresses afresh
// from those objects' handles. Sizes, counts and other fields of the
// objects are read from the objects, not kept.
#pragma once
#include <cstdint>
#include <utility>

#include "rastel/util/memorymanager/memoryblock.h"

namespace rastel {

template <class blocks>
class arenaview {
public:
    template <class... sources>
    explicit arenaview(sources&&... from) : current(std::forward<sources>(from)...) {
        retake();
    }
    arenaview(const arenaview&) = delete;
    arenaview& operator=(const arenaview&) = delete;

    // Valid until the next call that may reach Java: read through the view
    // again after one rather than keeping the reference.
    const blocks& operator*() {
        if (taken != addresschanges) [[unlikely]]
            retake();
        return current;
    }
    const blocks* operator->() { return &**this; }

private:
    void retake() {
        current.take();
        taken = addresschanges;
    }

    blocks current;
    uint64_t taken = 0;
};

}  // namespace rastel
