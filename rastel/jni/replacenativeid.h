// The last step of a constructor native that may find its Java object
// already holding a record.
#pragma once
#include <jni.h>

#include <memory>

#include "rastel/jni/binding.h"

namespace rastel {

// Stores the newly built record in "nativeid", then frees the one held
// before. That one is read only now: building may have run Java code (a
// pool's request for room), which may have destroyed it already.
template <class javaclass, class T>
void replacenativeid(JNIEnv* env, jobject self, std::unique_ptr<T> built) {
    T* old = getnativeid<javaclass, T>(env, self);
    if constexpr (pooledobject<T>) refuseinuse(old);
    setnativeid<javaclass>(env, self, built.get());
    built.release();
    delete old;
}

}  // namespace rastel
