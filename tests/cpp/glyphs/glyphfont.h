// Glyph sets for the C++ tests, laid into an arena the way a build from Java
// leaves them: one int block per metric array (as long as the vector), one
// byte block per image, the palette through the build's own copy.
#pragma once
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "rastel/draw2d/glyphset.h"
#include "rastel/draw2d/glyphset_build.h"
#include "support/fakearrays.h"

struct font {
    std::vector<std::vector<uint8_t>> images;
    std::vector<jint> widths, heights, xoffsets, yoffsets;
    std::vector<jint> palette;  // palette sets only

    // Appends one glyph with its metrics.
    font& add(int32_t width, int32_t height, std::vector<uint8_t> image, int32_t xoffset = 0, int32_t yoffset = 0) {
        images.push_back(std::move(image));
        widths.push_back(width);
        heights.push_back(height);
        xoffsets.push_back(xoffset);
        yoffsets.push_back(yoffset);
        return *this;
    }
};

inline rastel::allocatedmemory copyints(rastel::memorymanager& arena, const std::vector<jint>& values) {
    rastel::allocatedmemory block = arena.allocatearray<4, 4>(int32_t(values.size()));
    if (!values.empty()) std::memcpy(block.data, values.data(), values.size() * 4);
    return block;
}

template <class Set>
std::unique_ptr<Set> makeset(rastel::memorymanager& arena, const font& f) {
    auto set = std::make_unique<Set>(&arena);
    if constexpr (std::is_same_v<Set, rastel::paletteglyphset>) {
        fakearrays jni;
        std::optional<std::vector<jint>> palette = f.palette;
        rastel::arrayelements<jint, rastel::pinmode::abort> pin(fakearrays::array(palette));
        set->palette = rastel::copypalette(pin, arena);
    }
    set->widths = copyints(arena, f.widths);
    set->heights = copyints(arena, f.heights);
    set->yoffsets = copyints(arena, f.yoffsets);
    set->xoffsets = copyints(arena, f.xoffsets);
    set->images = rastel::allocatedmemoryarray(int32_t(f.images.size()));
    for (size_t i = 0; i < f.images.size(); ++i) {
        set->images[int32_t(i)] = arena.allocatearray<1, 1>(int32_t(f.images[i].size()));
        if (!f.images[i].empty()) std::memcpy(set->images[int32_t(i)].data, f.images[i].data(), f.images[i].size());
    }
    return set;
}
