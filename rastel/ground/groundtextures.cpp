#include "rastel/ground/groundtextures.h"

#include "platform/support/jnisupport.h"
#include "rastel/canvas/texturecache/texturecache.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/util/exception/exception.h"

namespace rastel {

textureinfo* groundtextureinfo(texturecache* cache, int16_t id) {
    if (cache == nullptr || id == -1) return nullptr;
    textureinfo* info = cache->gettextureinfo(id);
    if (info == nullptr && pinenv != nullptr && pinenv->ExceptionCheck()) throw jnisupport::javapending{};
    return info;
}

}  // namespace rastel
