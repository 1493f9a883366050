// The one shape of the natives of `j` that work on the receiver's model: the
// native frame, the model looked up (NullPointerException for a null
// receiver or one without a model), then the operation.
#pragma once
#include <jni.h>

#include "rastel/jni/nativeframe.h"
#include "rastel/model/modelbinding.h"

namespace rastel {

template <class Result = void, class Body>
Result onmodel(JNIEnv* env, jobject self, Body&& body) noexcept {
    return nativeframe<Result>(env, [&] { return body(requiremodel(env, self)); });
}

// Java booleans that are handed on as flags count only when their byte is 1.
inline bool flag(jboolean value) { return value == 1; }

}  // namespace rastel
