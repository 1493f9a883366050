// Span masks for C++ tests, built through the real constructor from vectors
// that stand in for pinned Java int[]s, the way Java_ua_R builds them.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "rastel/draw2d/spanmask.h"
#include "support/fakearrays.h"

namespace maskbuilder {

// rowstarts / rowlengths: nullopt for a null Java array.
inline std::unique_ptr<rastel::spanmask> makemask(rastel::memorymanager& manager, int32_t width, int32_t height,
                                                  std::optional<std::vector<jint>> rowstarts,
                                                  std::optional<std::vector<jint>> rowlengths) {
    fakearrays jni;
    rastel::arrayelements<jint, rastel::pinmode::abort> starts(fakearrays::array(rowstarts));
    rastel::arrayelements<jint, rastel::pinmode::abort> lengths(fakearrays::array(rowlengths));
    return std::make_unique<rastel::spanmask>(manager, width, height, starts, lengths);
}

// Both arrays present; takes braced lists.
inline std::unique_ptr<rastel::spanmask> makemask(rastel::memorymanager& manager, int32_t width, int32_t height,
                                                  std::vector<jint> rowstarts, std::vector<jint> rowlengths) {
    return makemask(manager, width, height, std::optional(std::move(rowstarts)), std::optional(std::move(rowlengths)));
}

}  // namespace maskbuilder
