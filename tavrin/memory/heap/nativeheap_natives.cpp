// The natives of tavrin.memory.heap.NativeHeap. The Java object keeps its heap
// in the long field "peer" (the whole pointer; 0 = no heap).
#include <jni.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/support/jnisupport.h"
#include "tavrin/jni/exception.h"
#include "tavrin/jni/nativeframe.h"
#include "tavrin/memory/heap/nativeheap.h"

using tavrin::memory::heap::NativeHeap;
using tavrin::jni::nativecall;
namespace jni = tavrin::jni;

namespace {

jnisupport::fieldid heappeer("peer", "J");

// Throws javapending, with NoSuchFieldError pending, for a class without it.
jfieldID peerfield(JNIEnv* env, jobject self) { return heappeer.require(env, self); }

NativeHeap* peerheap(JNIEnv* env, jobject self, jfieldID field) {
    return jnisupport::fromjlong<NativeHeap>(env->GetLongField(self, field));
}

// A heap that was never made or was already deallocated is an error, never a
// use of freed memory: deallocateHeap clears "peer".
NativeHeap& requireheap(JNIEnv* env, jobject self) {
    NativeHeap* heap = peerheap(env, self, peerfield(env, self));
    if (heap == nullptr) throw jni::IllegalState("NativeHeap has no native heap");
    return *heap;
}

NativeHeap::NativeBuffer& requirebuffer(NativeHeap& heap, jint id) {
    NativeHeap::NativeBuffer* buffer = heap.table.find(static_cast<uint32_t>(id));
    if (buffer == nullptr || buffer->address == nullptr) {
        throw jni::RuntimeException("Unrecognised buffer ID");
    }
    return *buffer;
}

// [first, first + length) within [0, limit), without wrapping.
bool inside(jint first, jint length, int64_t limit) {
    return first >= 0 && length >= 0 && int64_t{first} + length <= limit;
}

// Checks a get or put before any byte moves: the byte range against the
// buffer, the element range against the Java array.
unsigned char* checkedrange(JNIEnv* env, NativeHeap::NativeBuffer& buffer, jbyteArray array,
                            jint arrayOffset, jint bufferOffset, jint length) {
    if (array == nullptr) throw jni::NullPointer();
    if (!inside(bufferOffset, length, buffer.size)) {
        throw jni::IndexOutOfBounds("Range outside the buffer");
    }
    if (!inside(arrayOffset, length, env->GetArrayLength(array))) {
        throw jni::IndexOutOfBounds("Range outside the array");
    }
    return buffer.address + bufferOffset;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_tavrin_memory_heap_NativeHeap_allocateHeap(JNIEnv* env, jobject self,
                                                                      jint capacity) {
    // Java sees this text as it is, spelling included: keep it.
    nativecall<void>(env, "System exception occured!", [&] {
        jfieldID field = peerfield(env, self);
        // A constructor that throws gives the object's memory back before the
        // exception leaves the new-expression; "peer" is then not written.
        NativeHeap* heap = new NativeHeap(static_cast<uint32_t>(capacity));
        env->SetLongField(self, field, jnisupport::tojlong(heap));
    });
}

JNIEXPORT void JNICALL Java_tavrin_memory_heap_NativeHeap_deallocateHeap(JNIEnv* env,
                                                                        jobject self) {
    nativecall<void>(env, nullptr, [&] {
        jfieldID field = peerfield(env, self);
        NativeHeap* heap = peerheap(env, self, field);
        if (heap == nullptr) return;
        env->SetLongField(self, field, 0);
        delete heap;
    });
}

JNIEXPORT jint JNICALL Java_tavrin_memory_heap_NativeHeap_allocateBuffer(JNIEnv* env, jobject self,
                                                                        jint size, jboolean zero) {
    // Java sees this text as it is, spelled unlike allocateHeap's: keep it.
    return nativecall<jint>(env, "System exception occurred!", [&] {
        return static_cast<jint>(
            requireheap(env, self).allocateBuffer(static_cast<uint32_t>(size), zero != JNI_FALSE));
    });
}

JNIEXPORT jlong JNICALL Java_tavrin_memory_heap_NativeHeap_getBufferAddress(JNIEnv* env,
                                                                           jobject self, jint id) {
    return nativecall<jlong>(env, nullptr, [&] {
        unsigned char* address = requireheap(env, self).getBufferAddress(static_cast<uint32_t>(id));
        return jnisupport::tojlong(address);
    });
}

JNIEXPORT void JNICALL Java_tavrin_memory_heap_NativeHeap_get(JNIEnv* env, jobject self, jint id,
                                                             jbyteArray array, jint arrayOffset,
                                                             jint bufferOffset, jint length) {
    nativecall<void>(env, nullptr, [&] {
        NativeHeap::NativeBuffer& buffer = requirebuffer(requireheap(env, self), id);
        unsigned char* bytes = checkedrange(env, buffer, array, arrayOffset, bufferOffset, length);
        env->SetByteArrayRegion(array, arrayOffset, length, reinterpret_cast<const jbyte*>(bytes));
    });
}

JNIEXPORT void JNICALL Java_tavrin_memory_heap_NativeHeap_put(JNIEnv* env, jobject self, jint id,
                                                             jbyteArray array, jint arrayOffset,
                                                             jint bufferOffset, jint length) {
    nativecall<void>(env, nullptr, [&] {
        NativeHeap::NativeBuffer& buffer = requirebuffer(requireheap(env, self), id);
        unsigned char* bytes = checkedrange(env, buffer, array, arrayOffset, bufferOffset, length);
        env->GetByteArrayRegion(array, arrayOffset, length, reinterpret_cast<jbyte*>(bytes));
    });
}

JNIEXPORT void JNICALL Java_tavrin_memory_heap_NativeHeap_deallocateBuffer(JNIEnv* env,
                                                                          jobject self, jint id) {
    nativecall<void>(env, nullptr,
                     [&] { requireheap(env, self).deallocateBuffer(static_cast<uint32_t>(id)); });
}

// Raw memory of a trusted caller: addresses are the whole 64-bit pointers
// Java holds; overlapping ranges copy as memmove does; a length of 0 or less
// copies nothing.
JNIEXPORT void JNICALL Java_tavrin_memory_heap_NativeHeap_copy(JNIEnv*, jclass, jlong destination,
                                                              jlong source, jint length) {
    if (length <= 0) return;
    std::memmove(jnisupport::fromjlong<void>(destination), jnisupport::fromjlong<const void>(source),
                 static_cast<size_t>(length));
}

}  // extern "C"
