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

// The description values that follow the texture id in both natives, in
// Java's order, handed to body as one array with the current cache; nothing
// happens without a cache.
template <class... V>
void withdescription(JNIEnv* env, auto&& body, V... values) {
    static_assert(sizeof...(V) == texturedescriptionvalues);
    nativeframe(env, [&] {
        texturecache* cache = currenttexturecache();
        if (cache == nullptr) return;
        const int32_t description[texturedescriptionvalues] = {static_cast<int32_t>(values)...};
        body(*cache, description);
    });
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_ia_na(JNIEnv* env, jobject, jshort id, jintArray texels, jint colour, jint kind,
                                  jint type, jint value4, jint value5, jboolean value6, jint greyblend,
                                  jint brightness, jint uspeed, jint vspeed, jboolean optional, jboolean hidden,
                                  jboolean value13, jboolean wrapu, jboolean wrapv, jint value16,
                                  jboolean value17, jboolean value18, jint value19) {
    withdescription(
        env,
        [&](texturecache& cache, const int32_t (&values)[texturedescriptionvalues]) {
            checkedpin<jint, pinmode::copyback> pinned(texels, texturesize * texturesize);
            // no JNI call from here until the pin is released
            cache.settexture(id, reinterpret_cast<const uint32_t*>(pinned.elements), values);
        },
        colour, kind, type, value4, value5, value6, greyblend, brightness, uspeed, vspeed, optional, hidden,
        value13, wrapu, wrapv, value16, value17, value18, value19);
}

JNIEXPORT void JNICALL Java_ia_la(JNIEnv* env, jobject, jshort id, jint colour, jint kind, jint type,
                                  jint value4, jint value5, jboolean value6, jint greyblend, jint brightness,
                                  jint uspeed, jint vspeed, jboolean optional, jboolean hidden,
                                  jboolean value13, jboolean wrapu, jboolean wrapv, jint value16,
                                  jboolean value17, jboolean value18, jint value19) {
    withdescription(
        env,
        [&](texturecache& cache, const int32_t (&values)[texturedescriptionvalues]) {
            cache.settextureinfo(id, values);
        },
        colour, kind, type, value4, value5, value6, greyblend, brightness, uspeed, vspeed, optional, hidden,
        value13, wrapu, wrapv, value16, value17, value18, value19);
}

JNIEXPORT void JNICALL Java_ia_ca(JNIEnv* env, jobject, jint time) {
    nativeframe(env, [&] {
        if (texturecache* cache = currenttexturecache()) cache->animate(time);
    });
}

}  // extern "C"
