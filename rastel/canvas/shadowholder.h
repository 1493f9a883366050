// How a newly made shadow reaches Java: in a `u` that the current context's
// Java object makes (ia.U).
#pragma once
#include <jni.h>

#include <memory>

#include "rastel/canvas/shadow.h"

namespace rastel {

// The new `u`, holding made. When the callback throws (its exception stays
// pending), answers null or something not a `u` (NullPointerException), made
// is freed. A `u` that already holds a shadow lets that one go, unless a
// native in progress uses it (IllegalStateException, made freed).
jobject wrapshadow(JNIEnv* env, std::unique_ptr<shadow> made);

}  // namespace rastel
