// A Java primitive array pinned critically for the span of one device call
// and released with JNI_ABORT: the device only reads it, so nothing is
// copied back. No JNI call may be made while it is held.
#pragma once
#include <jni.h>

namespace quildx {

template <class Element, class Array>
class criticalarray {
public:
    criticalarray(JNIEnv* env, Array array)
        : env(env), array(array), elements(static_cast<Element*>(env->GetPrimitiveArrayCritical(array, nullptr))) {}
    ~criticalarray() {
        if (elements) env->ReleasePrimitiveArrayCritical(array, elements, JNI_ABORT);
    }
    criticalarray(const criticalarray&) = delete;
    criticalarray& operator=(const criticalarray&) = delete;

private:
    JNIEnv* env;
    Array array;

public:
    Element* const elements;
};

using criticalints = criticalarray<jint, jintArray>;
using criticalfloats = criticalarray<jfloat, jfloatArray>;

}  // namespace quildx
