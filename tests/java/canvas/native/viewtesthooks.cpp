// Test-only: copies settings out of a render context record.
#include <jni.h>

#include "rastel/canvas/rendercontext.h"

using rastel::rendercontext;

extern "C" {

// Reads the record straight from the handle, without nativeframe or checks, so the handle must be
// the address of a live rendercontext.
JNIEXPORT jfloatArray JNICALL Java_testhooks_ViewHooks_floats(JNIEnv* env, jclass, jlong handle) {
    auto* c = reinterpret_cast<rendercontext*>(handle);
    // The order of this array is what the Java side indexes by: sun direction x, y, z first, then
    // lighting, fog and height blend, then only the first light's position and attenuation, then
    // viewmatrix[14] at index 13 and projectionmatrix[5] at index 14.
    const float values[] = {c->sundirection[0], c->sundirection[1], c->sundirection[2], c->sunlit,
                            c->sunback, c->ambient, c->fogdistance, c->heightblendoffset,
                            c->heightblendscale, c->lightpositions[0].x, c->lightpositions[0].y,
                            c->lightpositions[0].z, c->lightattenuation[0], c->viewmatrix[14],
                            c->projectionmatrix[5]};
    // Counted from the array itself, so n is 15 here and follows any field added above.
    jsize n = sizeof values / sizeof values[0];
    jfloatArray result = env->NewFloatArray(n);
    env->SetFloatArrayRegion(result, 0, n, values);
    return result;
}

JNIEXPORT jintArray JNICALL Java_testhooks_ViewHooks_ints(JNIEnv* env, jclass, jlong handle) {
    auto* c = reinterpret_cast<rendercontext*>(handle);
    // Eleven entries in a fixed order; the colours are cast to jint and the heightblendenabled
    // flag becomes 1 or 0.
    const jint values[] = {c->suncolour[0], c->suncolour[1], c->suncolour[2], c->shadowslopex,
                           c->shadowslopez, c->shadowshift, c->lightcount,
                           static_cast<jint>(c->lightcolours[0]), static_cast<jint>(c->fogcolour),
                           static_cast<jint>(c->savedfogcolour), c->heightblendenabled ? 1 : 0};
    jsize n = sizeof values / sizeof values[0];
    jintArray result = env->NewIntArray(n);
    env->SetIntArrayRegion(result, 0, n, values);
    return result;
}

JNIEXPORT jlong JNICALL Java_testhooks_ViewHooks_pool(JNIEnv*, jclass, jlong handle) {
    // Hands back the context's pool pointer as a jlong for the hooks that take a pool by handle.
    return reinterpret_cast<jlong>(reinterpret_cast<rendercontext*>(handle)->pool);
}

}  // extern "C"
