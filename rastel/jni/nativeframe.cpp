#include "rastel/jni/nativeframe.h"

namespace rastel {

__thread volatile int nativedepth __attribute__((tls_model("initial-exec"))) = 0;
__thread unsigned int javamxcsr __attribute__((tls_model("initial-exec"))) = 0x1F80;
__thread JNIEnv* pinenv = nullptr;

void raisesystemexception(JNIEnv* env) {
    // Java sees this text as it is, spelling included: keep it.
    jnisupport::raise(env, "java/lang/RuntimeException", "System exception occured");
}

}  // namespace rastel
