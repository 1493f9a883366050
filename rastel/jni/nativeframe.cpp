#include "rastel/jni/nativeframe.h"

#include "platform/support/always_assert.h"

namespace rastel {

__thread volatile int nativedepth __attribute__((tls_model("initial-exec"))) = 0;
__thread unsigned int javamxcsr __attribute__((tls_model("initial-exec"))) = 0x1F80;
__thread JNIEnv* pinenv = nullptr;
__thread nativescope* innermostscope = nullptr;

void nativescope::hold(const pooluse& use) {
    push(&use, use.storage);
    ++use.natives;
}

void nativescope::hold(const storageref& storage) { push(nullptr, storage); }

void nativescope::push(const pooluse* use, const storageref& storage) {
    ALWAYS_ASSERT(inusecount < maxinuse);
    inuse[inusecount++] = {use, storage};
    if (storage.get() != nullptr) ++storage->inuse;
}

int32_t nativescope::holds(const pooluse& use) const {
    int32_t count = 0;
    for (int32_t i = 0; i < inusecount; ++i) count += inuse[i].use == &use;
    return count;
}

// The objects cannot have gone meanwhile: destroying one that is in use is
// refused (objectinuse.h).
void nativescope::letgo() {
    for (int32_t i = 0; i < inusecount; ++i) {
        if (inuse[i].use != nullptr) --inuse[i].use->natives;
        if (inuse[i].storage.get() != nullptr) --inuse[i].storage->inuse;
        inuse[i].storage = storageref();
    }
    inusecount = 0;
}

void raisesystemexception(JNIEnv* env) {
    // Java sees this text as it is, spelling included: keep it.
    jnisupport::raise(env, "java/lang/RuntimeException", "System exception occured");
}

}  // namespace rastel
