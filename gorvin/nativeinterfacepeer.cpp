#include "gorvin/nativeinterfacepeer.h"

#include "tavrin/graphics/colourutils.h"

namespace gorvin {

using tavrin::graphics::ColourUtils;

NativeInterfacePeer::NativeInterfacePeer(int32_t textureCount, bool bgr)
    : colourTable(bgr ? ColourUtils::getHSLtoBGRTable() : ColourUtils::getHSLtoRGBTable()),
      sunDirection{},
      sunColour{},
      ambient(0),
      frontScale(0),
      backScale(0),
      // A negative count throws std::bad_array_new_length, a std::bad_alloc.
      textureMetrics(new TextureMetrics[textureCount]()),
      textureCount(textureCount) {}

NativeInterfacePeer::~NativeInterfacePeer() { delete[] textureMetrics; }

}  // namespace gorvin
