// JNI natives of Java class `fa`, the memory pool.
#include <jni.h>

#include "rastel/canvas/memorypool.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

namespace {

// A pool in the middle of its own callback, or whose objects a native in
// progress is using, must not lose its arena.
memorypool* takepool(JNIEnv* env, jobject self) {
    memorypool* pool = getnativeid<javaclass::fa, memorypool>(env, self);
    if (pool != nullptr && pool->incallback())
        throw new IllegalStateException("memory pool is asking for space");
    if (pool != nullptr && pool->inuse())
        throw new IllegalStateException("memory pool is in use by a native in progress");
    return pool;
}

}  // namespace

extern "C" {

// Makes a pool of `capacity` bytes for the current context.
JNIEXPORT void JNICALL Java_fa_U(JNIEnv* env, jobject self, jint, jint capacity) {
    nativeframe(env, [&] {
        if (capacity < 0) throw new IllegalArgumentException("negative memory pool capacity");
        if (getnativeid<javaclass::fa>(env, self) != nullptr)
            throw new IllegalStateException("memory pool already created");
        makeandbind<javaclass::fa>(
            env, self, [&] { return new memorypool(currentcontext, static_cast<uint32_t>(capacity)); });
    });
}

// Destroys the pool. Blocks still held elsewhere are emptied and live on
// until their last handles go.
JNIEXPORT void JNICALL Java_fa_o(JNIEnv* env, jobject self, jint) {
    nativeframe(env, [&] {
        if (memorypool* pool = takepool(env, self)) {
            pool->releasestorage();
            delete pool;
        }
        setnativeid<javaclass::fa>(env, self, nullptr);
    });
}

// Releases the pool's storage. The pool object stays, since objects built on
// it still point at it: an allocation from it raises IllegalStateException.
JNIEXPORT void JNICALL Java_fa_a(JNIEnv* env, jobject self) {
    nativeframe(env, [&] {
        if (memorypool* pool = takepool(env, self)) pool->releasestorage();
        setnativeid<javaclass::fa>(env, self, nullptr);
    });
}

JNIEXPORT void JNICALL Java_fa_oa(JNIEnv*, jobject) {}

}  // extern "C"
