// Test-only: flat grounds with an empty complex tile in every slot, each in
// an arena of its own, and reads of their lights and tile light records.
#include <jni.h>

#include <map>
#include <memory>
#include <vector>

#include "rastel/ground/complexground.h"
#include "rastel/ground/ground.h"
#include "rastel/util/memorymanager/memorymanager.h"

using rastel::ground;

namespace {

std::map<ground*, std::unique_ptr<rastel::memorymanager>> arenas;

ground* of(jlong handle) { return reinterpret_cast<ground*>(handle); }

jintArray toarray(JNIEnv* env, const std::vector<jint>& values) {
    jintArray result = env->NewIntArray(static_cast<jsize>(values.size()));
    env->SetIntArrayRegion(result, 0, static_cast<jsize>(values.size()), values.data());
    return result;
}

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_testhooks_GroundLightHooks_make(JNIEnv*, jclass, jint width, jint height,
                                                                     jint tilesize) {
    auto arena = std::make_unique<rastel::memorymanager>(1u << 20);
    std::vector<int32_t> zero(static_cast<size_t>(width + 1) * (height + 1), 0);
    auto* g = new ground(arena.get(), width, height, zero.data(), zero.data(), tilesize, 0);
    for (int32_t i = 0; i < g->tiles.count; ++i) g->tiles[i] = new rastel::complexground(1);
    arenas[g] = std::move(arena);
    return reinterpret_cast<jlong>(g);
}

JNIEXPORT void JNICALL Java_testhooks_GroundLightHooks_destroy(JNIEnv*, jclass, jlong handle) {
    delete of(handle);
    arenas.erase(of(handle));
}

// id, intensity, colour of each light in use, oldest first.
JNIEXPORT jintArray JNICALL Java_testhooks_GroundLightHooks_lights(JNIEnv* env, jclass, jlong handle) {
    std::vector<jint> values;
    const ground& g = *of(handle);
    for (const rastel::lightnode* n = g.usedlights.prev; n != &g.usedlights; n = n->prev)
        values.insert(values.end(), {n->id, n->intensity, static_cast<jint>(n->colour)});
    return toarray(env, values);
}

// The record of tile (x, z): for each light its id, mask and four corner
// strengths; empty without a record.
JNIEXPORT jintArray JNICALL Java_testhooks_GroundLightHooks_record(JNIEnv* env, jclass, jlong handle, jint x,
                                                                          jint z) {
    std::vector<jint> values;
    const rastel::genericground* tile = of(handle)->tileat(x, z);
    if (!tile->tilelights.isnull()) {
        const rastel::tilelightrecord& r = tile->tilelights.as<rastel::tilelightrecord>()[tile->lightindex];
        for (int k = 0; k < r.count; ++k)
            values.insert(values.end(), {r.nodes[k]->id, r.masks[k], r.strength[0][k], r.strength[1][k],
                                         r.strength[2][k], r.strength[3][k]});
    }
    return toarray(env, values);
}

JNIEXPORT jboolean JNICALL Java_testhooks_GroundLightHooks_valid(JNIEnv*, jclass, jlong handle) {
    return of(handle)->isvalid() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
