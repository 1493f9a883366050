// Test-only: copies fields out of a ground, a shadow and a pool by handle,
// and calls the C++ exports SSEGROUND_GETH / SSEGROUND_GETAVH of the
// librastel.so the JVM has loaded, found by their mangled names.
#include <jni.h>

#include <cstdint>

#include "rastel/canvas/shadow.h"
#include "rastel/ground/complexground.h"
#include "rastel/ground/genericground.h"
#include "rastel/ground/ground.h"
#include "rastel/ground/groundshadow.h"
#include "rastel/util/memorymanager/memoryblock.h"
#include "rastel/util/memorymanager/memorymanager.h"
#include "tests/cpp/support/loadedsymbol.h"

namespace {

using heightquery = jint (*)(JNIEnv*, jobject, jint, jint);

// int SSEGROUND_GETH(JNIEnv*, jobject, int, int) and its twin.
constexpr const char* getheight = "_Z14SSEGROUND_GETHP7JNIEnv_P8_jobjectii";
constexpr const char* getaverageheight = "_Z16SSEGROUND_GETAVHP7JNIEnv_P8_jobjectii";

jint call(JNIEnv* env, jstring library, const char* name, jobject ground, jint a, jint b) {
    heightquery function = loadedsymbol<heightquery>(env, library, name);
    if (function == nullptr) {
        env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), name);
        return 0;
    }
    return function(env, ground, a, b);
}

rastel::ground& groundof(jlong handle) { return *reinterpret_cast<rastel::ground*>(handle); }

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_testhooks_GroundHooks_exported(JNIEnv* env, jclass, jstring library) {
    return loadedsymbol<heightquery>(env, library, getheight) != nullptr &&
           loadedsymbol<heightquery>(env, library, getaverageheight) != nullptr;
}

JNIEXPORT jint JNICALL Java_testhooks_GroundHooks_getH(JNIEnv* env, jclass, jstring library, jobject ground,
                                                         jint row, jint column) {
    return call(env, library, getheight, ground, row, column);
}

JNIEXPORT jint JNICALL Java_testhooks_GroundHooks_getAVH(JNIEnv* env, jclass, jstring library, jobject ground,
                                                           jint x, jint z) {
    return call(env, library, getaverageheight, ground, x, z);
}

// width, height, tilesize, flags, 1 when the ground's invariants hold.
JNIEXPORT jintArray JNICALL Java_testhooks_GroundHooks_ints(JNIEnv* env, jclass, jlong handle) {
    const rastel::ground& g = groundof(handle);
    const jint values[] = {g.width, g.height, g.tilesize, static_cast<jint>(g.flags), g.isvalid() ? 1 : 0};
    jintArray result = env->NewIntArray(5);
    env->SetIntArrayRegion(result, 0, 5, values);
    return result;
}

JNIEXPORT jint JNICALL Java_testhooks_GroundHooks_shade(JNIEnv*, jclass, jlong handle, jint x, jint z) {
    const rastel::ground& g = groundof(handle);
    if (g.shades.isnull()) return -1;
    return g.shades.as<uint8_t>()[g.vertexindex(x, z)];
}

JNIEXPORT jint JNICALL Java_testhooks_GroundHooks_height(JNIEnv*, jclass, jlong handle, jint x, jint z) {
    const rastel::ground& g = groundof(handle);
    return g.heights.as<int32_t>()[g.vertexindex(x, z)];
}

JNIEXPORT jint JNICALL Java_testhooks_GroundHooks_tileFlags(JNIEnv*, jclass, jlong handle, jint x, jint z) {
    const rastel::ground& g = groundof(handle);
    const rastel::genericground* tile = g.tiles[g.tileindex(x, z)];
    return tile != nullptr ? tile->tileflags : -1;
}

// The colour of the complex tile (x, z), bytes B, G, R, A.
JNIEXPORT jint JNICALL Java_testhooks_GroundHooks_tileColour(JNIEnv*, jclass, jlong handle, jint x, jint z) {
    const rastel::ground& g = groundof(handle);
    return static_cast<jint>(static_cast<const rastel::complexground*>(g.tiles[g.tileindex(x, z)])->tilecolour);
}

// The ground-wide shadow map's bytes (border included), or null without one.
JNIEXPORT jbyteArray JNICALL Java_testhooks_GroundHooks_shadowMap(JNIEnv* env, jclass, jlong handle) {
    const rastel::groundshadow* map = groundof(handle).groundshadow;
    if (map == nullptr) return nullptr;
    const jsize n = map->width * map->height;
    jbyteArray result = env->NewByteArray(n);
    env->SetByteArrayRegion(result, 0, n, map->bytes.as<jbyte>());
    return result;
}

// width, height, then the bytes row by row.
JNIEXPORT jintArray JNICALL Java_testhooks_GroundHooks_shadow(JNIEnv* env, jclass, jlong handle) {
    const auto* s = reinterpret_cast<const rastel::shadow*>(handle);
    const jsize n = s->width * s->height;
    jintArray result = env->NewIntArray(2 + n);
    const jint size[] = {s->width, s->height};
    env->SetIntArrayRegion(result, 0, 2, size);
    const uint8_t* bytes = s->bytes.as<uint8_t>();
    for (jsize i = 0; i < n; ++i) {
        const jint v = bytes[i];
        env->SetIntArrayRegion(result, 2 + i, 1, &v);
    }
    return result;
}

// Bytes held by the pool's blocks.
JNIEXPORT jlong JNICALL Java_testhooks_GroundHooks_poolBytes(JNIEnv*, jclass, jlong pool) {
    jlong bytes = 0;
    for (auto* b = reinterpret_cast<rastel::memorymanager*>(pool)->firstblock; b != nullptr; b = b->next)
        bytes += b->length;
    return bytes;
}

}  // extern "C"
