// JNI natives of Java class `ia` that hand textures and their descriptions
// to the current context's texture cache, and advance the scroll offsets.
// Each does nothing when the current context has no cache.
#include <jni.h>

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/texturecache/texturecache.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

namespace {

texturecache* currenttexturecache() {
    return currentcontext != nullptr ? currentcontext->textures : nullptr;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_ia_na(JNIEnv* env, jobject, jshort id, jintArray texels, jint colour, jint kind,
                                  jint type, jint value4, jint value5, jboolean value6, jint greyblend,
                                  jint brightness, jint uspeed, jint vspeed, jboolean optional, jboolean hidden,
                                  jboolean value13, jboolean wrapu, jboolean wrapv, jint value16,
                                  jboolean value17, jboolean value18, jint value19) {
    nativeframe(env, [&] {
        texturecache* cache = currenttexturecache();
        if (cache == nullptr) return;
        const int32_t values[texturedescriptionvalues] = {
            colour, kind, type, value4, value5, value6, greyblend, brightness, uspeed, vspeed,
            optional, hidden, value13, wrapu, wrapv, value16, value17, value18, value19,
        };
        checkedpin<jint, pinmode::copyback> pinned(texels, texturesize * texturesize);
        // no JNI call from here until the pin is released
        cache->settexture(id, reinterpret_cast<const uint32_t*>(pinned.elements), values);
    });
}

JNIEXPORT void JNICALL Java_ia_la(JNIEnv* env, jobject, jshort id, jint colour, jint kind, jint type,
                                  jint value4, jint value5, jboolean value6, jint greyblend, jint brightness,
                                  jint uspeed, jint vspeed, jboolean optional, jboolean hidden,
                                  jboolean value13, jboolean wrapu, jboolean wrapv, jint value16,
                                  jboolean value17, jboolean value18, jint value19) {
    nativeframe(env, [&] {
        texturecache* cache = currenttexturecache();
        if (cache == nullptr) return;
        const int32_t values[texturedescriptionvalues] = {
            colour, kind, type, value4, value5, value6, greyblend, brightness, uspeed, vspeed,
            optional, hidden, value13, wrapu, wrapv, value16, value17, value18, value19,
        };
        cache->settextureinfo(id, values);
    });
}

JNIEXPORT void JNICALL Java_ia_ca(JNIEnv* env, jobject, jint time) {
    nativeframe(env, [&] {
        if (texturecache* cache = currenttexturecache()) cache->animate(time);
    });
}

}  // extern "C"
