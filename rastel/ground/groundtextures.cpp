/*
 * Wraps the texture cache's lookups for ground drawing. Id -1 (and a null cache, for descriptions)
 * means no texture, and a null result is checked for a pending Java exception, which is turned
 * into a thrown jnisupport::javapending.
 */
#include "rastel/ground/groundtextures.h"

#include "platform/support/jnisupport.h"
#include "rastel/canvas/texturecache/texturecache.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/util/exception/exception.h"

namespace rastel {

namespace {

// A miss that found nothing may have called Java, which may have thrown.
void stopifjavathrew() {
    if (pinenv != nullptr && pinenv->ExceptionCheck()) throw jnisupport::javapending{};
}

}  // namespace

textureinfo* groundtextureinfo(texturecache* cache, int16_t id) {
    if (cache == nullptr || id == -1) return nullptr;
    textureinfo* info = cache->gettextureinfo(id);
    if (info == nullptr) stopifjavathrew();
    return info;
}

const textureslot* groundtexture(texturecache& cache, int16_t id) {
    if (id == -1) return nullptr;
    const textureslot* slot = cache.gettexture(id);
    if (slot == nullptr) stopifjavathrew();
    // A slot that is found but holds no texels is reported as absent as well.
    return slot != nullptr && slot->texels != nullptr ? slot : nullptr;
}

}  // namespace rastel
