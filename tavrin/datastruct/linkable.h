// Links that an element carries as base classes, so that it can sit in
// intrusive lists without any allocation. The tag N tells the links of one
// element apart: an element derives from Linkable once per kind of list it
// joins.
#pragma once
#include <cstdint>

#include "tavrin/jni/export.h"

namespace tavrin::datastruct {

template <int N>
class TAVRIN_EXPORT Linkable {
public:
    Linkable() : next(nullptr), prev(nullptr) {}

    // Takes the link out of its list; a link in no list stays as it is.
    void unlink() {
        if (prev == nullptr) return;
        prev->next = next;
        next->prev = prev;
        next = nullptr;
        prev = nullptr;
    }

    // In a list exactly when prev is non-null. A list's sentinel is a
    // Linkable too, so the first link's prev and the last link's next point
    // at it.
    Linkable* next;
    Linkable* prev;
};

// A link with the 64-bit key under which a HashTable files the element.
template <int N>
class TAVRIN_EXPORT Hashable : public Linkable<N> {
public:
    Hashable() : Linkable<N>() {}  // key is set by HashTable::add

    uint64_t key;
};

}  // namespace tavrin::datastruct
