// JNI native of Java class `j` that takes the model's shadow.
#include <memory>

#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/shadow.h"
#include "rastel/jni/binding.h"
#include "rastel/model/modelnative.h"
#include "rastel/model/modelshadow.h"

using namespace rastel;

namespace {

// A new `u` from the context's callback holding made; made is freed when no
// `u` comes back (Java's exception stays pending, or NullPointerException).
jobject wrapshadow(JNIEnv* env, std::unique_ptr<shadow> made) {
    jobject wrapper = requirecurrentcontext().createjavaobject();
    if (env->ExceptionCheck()) throw jnisupport::javapending{};
    if (wrapper == nullptr) throw new NullPointerException();
    jclass holder = env->FindClass("u");
    if (holder == nullptr) throw jnisupport::javapending{};
    const bool isholder = env->IsInstanceOf(wrapper, holder) == JNI_TRUE;
    env->DeleteLocalRef(holder);
    if (!isholder) {
        env->DeleteLocalRef(wrapper);
        throw new NullPointerException();
    }
    setnativeid<javaclass::u>(env, wrapper, made.release());
    return wrapper;
}

}  // namespace

// The passed `u` when its shadow was reused (one whose nativeid is 0 counts
// as none), a new `u` for a new shadow, null for a model without faces.
extern "C" JNIEXPORT jobject JNICALL Java_j_p(JNIEnv* env, jobject self, jobject old) {
    return onmodel<jobject>(env, self, [&](model& m) -> jobject {
        shadow* reuse = old != nullptr ? needsdata(getnativeid<javaclass::u, shadow>(env, old)) : nullptr;
        shadow* made = getshadow(m, reuse);
        if (made == nullptr) return nullptr;
        if (made == reuse) return old;
        return wrapshadow(env, std::unique_ptr<shadow>(made));
    });
}
