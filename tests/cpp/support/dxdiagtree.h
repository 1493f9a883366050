// Builders for the trees the diagnostics provider stand-in serves, shared by
// the C++ tests and the Java suite's test hooks.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/dxdiag/tree.h"

namespace dxdiagtree {

namespace dx = platform::dxdiag;

inline dx::Property text(const char16_t* name, const char16_t* value) {
    dx::Property p;
    p.name = name;
    p.text = value;
    return p;
}

inline dx::Property typed(const char16_t* name, uint16_t type, int64_t integer, double real = 0) {
    dx::Property p;
    p.name = name;
    p.type = type;
    p.integer = integer;
    p.real = real;
    return p;
}

inline dx::Container container(const char16_t* name, std::vector<dx::Property> properties = {},
                               std::vector<dx::Container> children = {}) {
    dx::Container c;
    c.name = name;
    c.properties = std::move(properties);
    c.children = std::move(children);
    return c;
}

}  // namespace dxdiagtree
