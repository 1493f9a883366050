/*
 * Looks texture slots and descriptions up in the current context's cache. When a lookup comes back
 * empty, it checks whether the Java callback behind the miss left an exception pending, and raises
 * if so.
 */
#include "rastel/model/modeltextures.h"

#include "platform/support/jnisupport.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/texturecache/texturecache.h"

namespace rastel {
namespace {

texturecache* currenttextures() { return currentcontext != nullptr ? currentcontext->textures : nullptr; }

// A miss may have called Java; stop when it threw.
void checkcallback() {
    JavaVM* vm = currentcontext != nullptr ? currentcontext->javavm : nullptr;
    JNIEnv* env = nullptr;
    // Without a context, a VM, or a thread attached to it, there is no environment to check, so
    // the null result is returned as it is.
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), jniversion) != JNI_OK) return;
    if (env->ExceptionCheck()) throw jnisupport::javapending{};
}

}  // namespace

textureslot* modeltexture(int16_t id) {
    texturecache* cache = currenttextures();
    if (cache == nullptr) return nullptr;
    textureslot* slot = cache->gettexture(id);
    // Id -1 is never asked of Java, so a null for it needs no check.
    if (slot == nullptr && id != -1) checkcallback();
    return slot;
}

textureinfo* modeltextureinfo(int16_t id) {
    texturecache* cache = currenttextures();
    if (cache == nullptr) return nullptr;
    textureinfo* info = cache->gettextureinfo(id);
    if (info == nullptr && id != -1) checkcallback();
    return info;
}

}  // namespace rastel
