// How a model meets its Java object `j`: the model's address in "nativeid".
#pragma once
#include <jni.h>

#include <memory>

#include "rastel/jni/binding.h"
#include "rastel/model/model.h"

namespace rastel {

using ownedmodel = std::unique_ptr<model, modeldeleter>;

// Stores the new model in self's "nativeid", then destroys the model self
// held before (the blocks it shares with copies live on in their handles).
// When storing fails, or the old model is in use by a native in progress,
// the new model is freed and "nativeid" is unchanged.
inline void bindmodel(JNIEnv* env, jobject self, ownedmodel made) {
    model* old = getnativeid<javaclass::j, model>(env, self);
    refuseinuse(old);
    setnativeid<javaclass::j>(env, self, made.get());
    made.release();
    destroymodel(old);
}

// self's model; NullPointerException for a null self or one without a model.
inline model& requiremodel(JNIEnv* env, jobject self) { return requirenativeid<javaclass::j, model>(env, self); }

}  // namespace rastel
