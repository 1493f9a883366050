// Test-only: copies fields out of a model record and counts a pool's blocks.
#include <jni.h>

#include "rastel/model/model.h"
#include "rastel/util/memorymanager/memorymanager.h"

using rastel::model;

extern "C" {

JNIEXPORT jintArray JNICALL Java_modelhooks_ModelHooks_ints(JNIEnv* env, jclass, jlong handle) {
    auto* m = reinterpret_cast<model*>(handle);
    const jint values[] = {m->vertexcount, m->normalcount, m->facecount, m->texturedfacecount,
                           m->hastranslucency, m->hasscrollingtexture, m->billboardcount(), m->isvalid() ? 1 : 0};
    jsize n = sizeof values / sizeof values[0];
    jintArray result = env->NewIntArray(n);
    env->SetIntArrayRegion(result, 0, n, values);
    return result;
}

JNIEXPORT jshortArray JNICALL Java_modelhooks_ModelHooks_colours(JNIEnv* env, jclass, jlong handle) {
    auto* m = reinterpret_cast<model*>(handle);
    jshortArray result = env->NewShortArray(m->facecount);
    env->SetShortArrayRegion(result, 0, m->facecount, reinterpret_cast<const jshort*>(m->fhsldata()));
    return result;
}

JNIEXPORT jint JNICALL Java_modelhooks_ModelHooks_blocks(JNIEnv*, jclass, jlong pool) {
    jint count = 0;
    for (auto* b = reinterpret_cast<rastel::memorymanager*>(pool)->firstblock; b != nullptr; b = b->next) ++count;
    return count;
}

}  // extern "C"
