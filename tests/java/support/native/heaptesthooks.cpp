// Test-only native: the bytes the process's heap holds allocated.
#include <jni.h>
#include <malloc.h>

#include <cstddef>

// The address sanitizer's runtime serves every allocation in the sanitizer
// build and defines this; elsewhere it is absent and malloc counts.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

extern "C" JNIEXPORT jlong JNICALL Java_testhooks_HeapHooks_allocatedBytes(JNIEnv*, jclass) {
    if (__sanitizer_get_current_allocated_bytes != nullptr) return jlong(__sanitizer_get_current_allocated_bytes());
    const struct mallinfo2 heap = mallinfo2();
    return jlong(heap.uordblks + heap.hblkhd);  // small blocks in the arenas, large ones mapped alone
}
