// Scope-bound critical pins of Java primitive arrays. Every length is read
// (GetArrayLength) before the first pin: once an array is pinned no other JNI
// call may be made until the last pin is released.
#pragma once
#include <jni.h>

#include "gorvin/javaerror.h"

namespace gorvin {

template <class T>
class CriticalPin {
public:
    // A null array pins nothing and gives a null pointer.
    CriticalPin(JNIEnv* env, jarray array) : env(env), array(array) {
        if (array == nullptr) return;
        elements = static_cast<T*>(env->GetPrimitiveArrayCritical(array, nullptr));
        if (elements == nullptr) throw JavaError{nullptr, {}};  // OutOfMemoryError pending
    }
    ~CriticalPin() {
        if (elements != nullptr) env->ReleasePrimitiveArrayCritical(array, elements, 0);
    }
    CriticalPin(const CriticalPin&) = delete;
    CriticalPin& operator=(const CriticalPin&) = delete;

    const T* get() const { return elements; }

private:
    JNIEnv* env;
    jarray array;
    T* elements = nullptr;
};

}  // namespace gorvin
