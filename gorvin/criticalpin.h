// Scope-bound critical pins of Java primitive arrays. Every length is read
// (GetArrayLength) before the first pin: once an array is pinned no other JNI
// call may be made until the last pin is released.
#pragma once
#include <jni.h>

#include "platform/support/jnisupport.h"

namespace gorvin {

// A null array pins nothing and gives a null pointer; an array the JVM cannot
// pin throws javapending (OutOfMemoryError pending). Written back on release.
template <class T>
class CriticalPin {
public:
    CriticalPin(JNIEnv* env, jarray array) {
        if (!pin.pin(env, array, 0)) throw jnisupport::javapending{};
    }

    const T* get() const { return pin.elements; }

private:
    jnisupport::criticalpin<T> pin;
};

}  // namespace gorvin
