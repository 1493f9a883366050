// Test-only: copies fields out of a model record, counts a pool's blocks,
// and calls the C++ export Java_j_A of the librastel.so the JVM has loaded.
#include <dlfcn.h>
#include <jni.h>

#include "rastel/model/model.h"
#include "rastel/util/memorymanager/memorymanager.h"

using rastel::model;

namespace {

using transformpoints = void (*)(JNIEnv*, jobject, jlong, jint, jboolean);

// void Java_j_A(JNIEnv*, jobject, long, int, unsigned char)
constexpr const char* mangledname = "_Z8Java_j_AP7JNIEnv_P8_jobjectlih";

// Converts the Java string to modified UTF-8 and opens the library with RTLD_NOLOAD, so dlopen
// only finds a copy that is already loaded and never loads a second one. The result is null when
// that library is not loaded or does not export the symbol.
transformpoints findexport(JNIEnv* env, jstring library) {
    const char* path = env->GetStringUTFChars(library, nullptr);
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);  // only the copy already loaded
    env->ReleaseStringUTFChars(library, path);
    if (handle == nullptr) return nullptr;
    auto function = reinterpret_cast<transformpoints>(dlsym(handle, mangledname));
    // dlclose only drops the reference this dlopen added. The JVM's own load keeps the library
    // mapped, so the returned function pointer stays callable.
    dlclose(handle);
    return function;
}

}  // namespace

extern "C" {

// The handle is the raw model pointer. The Java side reads the result by position, so the eight
// entries must keep this order, with isvalid reduced to 0 or 1.
JNIEXPORT jintArray JNICALL Java_testhooks_ModelHooks_ints(JNIEnv* env, jclass, jlong handle) {
    auto* m = reinterpret_cast<model*>(handle);
    const jint values[] = {m->vertexcount, m->normalcount, m->facecount, m->texturedfacecount,
                           m->hastranslucency, m->hasscrollingtexture, m->billboardcount(), m->isvalid() ? 1 : 0};
    // Element count of the fixed list above, always 8.
    jsize n = sizeof values / sizeof values[0];
    jintArray result = env->NewIntArray(n);
    env->SetIntArrayRegion(result, 0, n, values);
    return result;
}

JNIEXPORT jshortArray JNICALL Java_testhooks_ModelHooks_colours(JNIEnv* env, jclass, jlong handle) {
    auto* m = reinterpret_cast<model*>(handle);
    jshortArray result = env->NewShortArray(m->facecount);
    // One short per face, copied straight from the memory fhsldata returns.
    env->SetShortArrayRegion(result, 0, m->facecount, reinterpret_cast<const jshort*>(m->fhsldata()));
    return result;
}

JNIEXPORT jint JNICALL Java_testhooks_ModelHooks_blocks(JNIEnv*, jclass, jlong pool) {
    jint count = 0;
    // Walks the pool's block chain from firstblock through next until null. A pool with no blocks
    // gives 0.
    for (auto* b = reinterpret_cast<rastel::memorymanager*>(pool)->firstblock; b != nullptr; b = b->next) ++count;
    return count;
}

JNIEXPORT jfloatArray JNICALL Java_testhooks_ModelHooks_positions(JNIEnv* env, jclass, jlong handle) {
    auto* m = reinterpret_cast<model*>(handle);
    // Three floats per vertex. For example, 4 vertices give 12 floats, and vertex 2 lands at
    // indices 6 to 8.
    jfloatArray result = env->NewFloatArray(3 * m->vertexcount);
    for (int32_t v = 0; v < m->vertexcount; ++v)
        env->SetFloatArrayRegion(result, 3 * v, 3, &m->positiondata()[v].x);
    return result;
}

// True only when the named library is already loaded and exports the mangled symbol.
JNIEXPORT jboolean JNICALL Java_testhooks_ModelHooks_exported(JNIEnv* env, jclass, jstring library) {
    return findexport(env, library) != nullptr;
}

// Java_j_A on model with the 16 floats copied to aligned memory, or with
// address 0 when matrix is null.
JNIEXPORT void JNICALL Java_testhooks_ModelHooks_transformPoints(JNIEnv* env, jclass, jstring library, jobject model,
                                                                  jfloatArray matrix, jint mask, jbyte inverse) {
    // The export is looked up afresh on each call. When it is absent, an IllegalStateException is
    // left pending and nothing is called.
    transformpoints function = findexport(env, library);
    if (function == nullptr) {
        env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "Java_j_A not exported");
        return;
    }
    // Zero-filled and 16-byte aligned, so the callee receives an aligned matrix.
    alignas(16) float rows[16] = {};
    if (matrix != nullptr) env->GetFloatArrayRegion(matrix, 0, 16, rows);
    // rows lives in this stack frame, so the address passed is valid only for the duration of the
    // call. The inverse byte is narrowed to jboolean.
    function(env, model, matrix != nullptr ? reinterpret_cast<jlong>(rows) : 0, mask, static_cast<jboolean>(inverse));
}

}  // extern "C"
