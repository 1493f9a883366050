#include "gorvin/nativeinterfacepeer.h"

#include <new>

#include "tavrin/graphics/colourutils.h"

namespace gorvin {

using tavrin::graphics::ColourUtils;

namespace {

// The textures' entries and one more, {0, 0}, for "no texture".
size_t metricsEntries(int32_t textureCount) {
    if (textureCount < 0) throw std::bad_array_new_length();
    return static_cast<size_t>(textureCount) + 1;
}

}  // namespace

NativeInterfacePeer::NativeInterfacePeer(int32_t textureCount, bool bgr)
    : colourTable(bgr ? ColourUtils::getHSLtoBGRTable() : ColourUtils::getHSLtoRGBTable()),
      sunDirection{},
      sunColour{},
      ambient(0),
      frontScale(0),
      backScale(0),
      // A negative count throws std::bad_array_new_length, a std::bad_alloc.
      textureMetrics(new TextureMetrics[metricsEntries(textureCount)]()),
      textureCount(textureCount) {}

NativeInterfacePeer::~NativeInterfacePeer() { delete[] textureMetrics; }

}  // namespace gorvin
