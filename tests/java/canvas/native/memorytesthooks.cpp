// Test-only natives that allocate from the renderer's memory pools the way
// its objects do, and check what they hold.
//
// This library carries its own copy of the memory manager's code: the pool's
// virtual hooks (compaction, the request to Java) run in librastel.so, the
// rest here, with this copy's heap functions, which a test can starve.
#include <jni.h>

#include <cstring>

#include "rastel/canvas/memorypool.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/copyjavaarray.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/util/memorymanager/heapstorage.h"

using namespace rastel;

namespace {

// The byte pattern of a block: its length and index, so moves that lose or
// shift bytes show.
uint8_t pattern(int32_t length, int32_t index) { return static_cast<uint8_t>(length * 7 + index); }

allocatedmemory& handleat(jlong handle) { return requirehandle<allocatedmemory>(handle); }

memorypool& poolof(JNIEnv* env, jobject pool) { return requirenativeid<javaclass::fa, memorypool>(env, pool); }

jlong allocatefrom(memorymanager& pool, jint bytes) {
    auto* handle = new allocatedmemory();
    try {
        *handle = pool.allocatearray<1, 1>(bytes);
    } catch (...) {
        delete handle;
        throw;
    }
    for (int32_t i = 0; i < bytes; ++i) handle->as<uint8_t>()[i] = pattern(bytes, i);
    return pointertolong(handle);
}

void* nogrowth(void*, std::size_t, std::size_t, std::size_t) { return nullptr; }
const heapstorage starvedstorage{systemheapstorage.allocate, nogrowth, systemheapstorage.release};

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_testhooks_MemoryHooks_allocate(JNIEnv* env, jclass, jobject pool, jint bytes) {
    return nativeframe<jlong>(env, [&] { return allocatefrom(poolof(env, pool), bytes); });
}

JNIEXPORT jlong JNICALL Java_testhooks_MemoryHooks_allocateFrom(JNIEnv* env, jclass, jlong pool, jint bytes) {
    return nativeframe<jlong>(env, [&] { return allocatefrom(requirehandle<memorypool>(pool), bytes); });
}

JNIEXPORT void JNICALL Java_testhooks_MemoryHooks_free(JNIEnv* env, jclass, jlong handle) {
    nativeframe(env, [&] { delete &handleat(handle); });
}

// Whether the handle still holds its block with the bytes it was given.
JNIEXPORT jboolean JNICALL Java_testhooks_MemoryHooks_intact(JNIEnv* env, jclass, jlong handle) {
    return nativeframe<jboolean>(env, [&] {
        const allocatedmemory& h = handleat(handle);
        if (h.isnull() || !h.isvalid() || h.data == nullptr) return false;
        for (int32_t i = 0; i < h.block->length; ++i)
            if (h.as<uint8_t>()[i] != pattern(h.block->length, i)) return false;
        return true;
    });
}

// -1 for an empty handle; 0 for a block emptied by the release of its pool.
JNIEXPORT jint JNICALL Java_testhooks_MemoryHooks_length(JNIEnv* env, jclass, jlong handle) {
    return nativeframe<jint>(env, [&] {
        const allocatedmemory& h = handleat(handle);
        return h.isnull() ? -1 : h.block->length;
    });
}

JNIEXPORT jboolean JNICALL Java_testhooks_MemoryHooks_dataIsNull(JNIEnv* env, jclass, jlong handle) {
    return nativeframe<jboolean>(env, [&] { return handleat(handle).data == nullptr; });
}

JNIEXPORT jboolean JNICALL Java_testhooks_MemoryHooks_poolValid(JNIEnv* env, jclass, jobject pool) {
    return nativeframe<jboolean>(env, [&] { return poolof(env, pool).isvalid(); });
}

JNIEXPORT jint JNICALL Java_testhooks_MemoryHooks_capacity(JNIEnv* env, jclass, jobject pool) {
    return nativeframe<jint>(env, [&] { return static_cast<jint>(poolof(env, pool).capacity); });
}

// Growth through this library fails while starved.
JNIEXPORT void JNICALL Java_testhooks_MemoryHooks_starve(JNIEnv* env, jclass, jboolean starved) {
    nativeframe(env, [&] { currentheapstorage = starved ? &starvedstorage : &systemheapstorage; });
}

JNIEXPORT jlong JNICALL Java_testhooks_MemoryHooks_copyInts(JNIEnv* env, jclass, jintArray array, jobject pool) {
    return nativeframe<jlong>(env, [&] {
        arrayelements<jint, pinmode::abort> pinned(array);
        return pointertolong(new allocatedmemory(copyjavaarray(pinned, poolof(env, pool))));
    });
}

JNIEXPORT jlong JNICALL Java_testhooks_MemoryHooks_copyShorts(JNIEnv* env, jclass, jshortArray array, jobject pool) {
    return nativeframe<jlong>(env, [&] {
        arrayelements<jshort, pinmode::abort> pinned(array);
        return pointertolong(new allocatedmemory(copyjavaarray(pinned, poolof(env, pool))));
    });
}

// The block's 32-bit or 16-bit elements, widened to int.
JNIEXPORT jintArray JNICALL Java_testhooks_MemoryHooks_elements(JNIEnv* env, jclass, jlong handle, jint bytes) {
    return nativeframe<jintArray>(env, [&] {
        const allocatedmemory& h = handleat(handle);
        jint n = static_cast<jint>(bytes == 4 ? h.count<4>() : h.count<2>());
        jintArray result = env->NewIntArray(n);
        if (result == nullptr) return result;
        for (jint i = 0; i < n; ++i) {
            jint value = bytes == 4 ? h.as<int32_t>()[i] : h.as<int16_t>()[i];
            env->SetIntArrayRegion(result, i, 1, &value);
        }
        return result;
    });
}

}  // extern "C"
