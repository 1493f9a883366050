// Test-only natives over a context's texture cache. This library holds its
// own copy of the renderer's process-wide values: each hook makes the given
// context current in that copy and looks the callback methods up again, so
// that a miss calls back into Java exactly as the renderer's draws would.
#include <jni.h>

#include <vector>

#include "rastel/canvas/javacallbacks.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/texturecache/texturecache.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

namespace {

// Callback lookup runs first and throws when it fails. The owner's native id is then resolved, and
// currentcontext stays pointing at this context after return so that callbacks from the caller's
// cache calls use it.
rendercontext& contextof(JNIEnv* env, jobject owner) {
    if (!lookupcallbackmethods(env)) throw new IllegalStateException("lookup");
    rendercontext& context = requirenativeid<javaclass::ia, rendercontext>(env, owner);
    currentcontext = &context;
    return context;
}

// Throws when the context has no cache. hasCache is the check that reports this without throwing.
texturecache& cacheof(JNIEnv* env, jobject owner) {
    texturecache* cache = contextof(env, owner).textures;
    if (cache == nullptr) throw new IllegalStateException("no texture cache");
    return *cache;
}

// The slot's offset from the start of cache.slots. A null slot, meaning no texture, maps to -1.
jint slotnumber(const texturecache& cache, const textureslot* slot) {
    return slot == nullptr ? -1 : jint(slot - cache.slots);
}

// Accepts 0 to slotcount - 1 and throws for anything outside that range.
void checkslot(jint slot) {
    if (slot < 0 || slot >= texturecache::slotcount) throw new ArrayIndexOutOfBoundsException(slot, 200);
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_testhooks_TextureCacheHooks_hasCache(JNIEnv* env, jclass, jobject owner) {
    // Unlike cacheof, this reports a missing cache as false instead of throwing.
    return nativeframe<jboolean>(env, [&] { return contextof(env, owner).textures != nullptr; });
}

JNIEXPORT jboolean JNICALL Java_testhooks_TextureCacheHooks_cacheValid(JNIEnv* env, jclass, jobject owner) {
    return nativeframe<jboolean>(env, [&] { return cacheof(env, owner).isvalid(); });
}

JNIEXPORT jint JNICALL Java_testhooks_TextureCacheHooks_lookup(JNIEnv* env, jclass, jobject owner, jshort id) {
    return nativeframe<jint>(env, [&] {
        texturecache& cache = cacheof(env, owner);
        // gettexture may call back into Java on a miss before returning a slot or null.
        return slotnumber(cache, cache.gettexture(id));
    });
}

JNIEXPORT jintArray JNICALL Java_testhooks_TextureCacheHooks_lookupAll(JNIEnv* env, jclass, jobject owner,
                                                                       jshortArray ids) {
    return nativeframe<jintArray>(env, [&]() -> jintArray {
        texturecache& cache = cacheof(env, owner);
        // The ids are copied out before any lookup, so no Java array is held while callbacks run.
        // Every id is looked up even after a callback throws, and the pending exception is tested
        // only once, after the loop.
        std::vector<jshort> wanted(env->GetArrayLength(ids));
        env->GetShortArrayRegion(ids, 0, jsize(wanted.size()), wanted.data());
        std::vector<jint> slots;
        for (jshort id : wanted) slots.push_back(slotnumber(cache, cache.gettexture(id)));
        // A Java exception from a callback is pending: return with it.
        if (env->ExceptionCheck()) return nullptr;
        jintArray result = env->NewIntArray(jsize(slots.size()));
        // When allocation fails, result is null and that null is returned.
        if (result != nullptr) env->SetIntArrayRegion(result, 0, jsize(slots.size()), slots.data());
        return result;
    });
}

JNIEXPORT jintArray JNICALL Java_testhooks_TextureCacheHooks_describe(JNIEnv* env, jclass, jobject owner,
                                                                      jshort id) {
    return nativeframe<jintArray>(env, [&]() -> jintArray {
        const textureinfo* info = cacheof(env, owner).gettextureinfo(id);
        // A missing texture and a pending exception from a callback both give null.
        if (info == nullptr || env->ExceptionCheck()) return nullptr;
        // Eleven fields in a fixed order that the Java side reads by position.
        const jint fields[] = {info->colour, info->kind, info->type, info->greyblend, info->brightness,
                               info->uspeed, info->vspeed, info->optional, info->hidden, info->wrapu,
                               info->wrapv};
        jintArray result = env->NewIntArray(11);
        if (result != nullptr) env->SetIntArrayRegion(result, 0, 11, fields);
        return result;
    });
}

JNIEXPORT jint JNICALL Java_testhooks_TextureCacheHooks_texel(JNIEnv* env, jclass, jobject owner, jint slot,
                                                              jint u, jint v) {
    return nativeframe<jint>(env, [&] {
        texturecache& cache = cacheof(env, owner);
        checkslot(slot);
        checkrange(u, 1, texturesize);
        checkrange(v, 1, texturesize);
        // Rows are texturerowpitch texels apart. For example, texel u = 3, v = 2 is at index 2 *
        // texturerowpitch + 3.
        return jint(cache.slots[slot].texels[v * texturerowpitch + u]);
    });
}

JNIEXPORT jint JNICALL Java_testhooks_TextureCacheHooks_storeTexel(JNIEnv* env, jclass, jobject owner,
                                                                   jint index) {
    return nativeframe<jint>(env, [&] {
        texturecache& cache = cacheof(env, owner);
        checkrange(index, 1, jlong(texturecache::storetexels));
        // Reads the cache's shared texel store directly, bypassing the slots.
        return jint(cache.store[index]);
    });
}

JNIEXPORT jfloatArray JNICALL Java_testhooks_TextureCacheHooks_scroll(JNIEnv* env, jclass, jobject owner,
                                                                      jint slot) {
    return nativeframe<jfloatArray>(env, [&]() -> jfloatArray {
        texturecache& cache = cacheof(env, owner);
        checkslot(slot);
        jfloatArray result = env->NewFloatArray(8);
        if (result == nullptr) return nullptr;
        // The result is laid out as the four uscroll floats followed by the four vscroll floats.
        env->SetFloatArrayRegion(result, 0, 4, cache.slots[slot].uscroll);
        env->SetFloatArrayRegion(result, 4, 4, cache.slots[slot].vscroll);
        return result;
    });
}

}  // extern "C"
