/*
 * Hands a newly made shadow to Java. It asks the current context for a Java object, checks that it
 * is a `u`, and only then moves the shadow into it, so on every earlier throw the unique_ptr still
 * frees it.
 */
#include "rastel/canvas/shadowholder.h"

#include "rastel/canvas/rendercontext.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/replacenativeid.h"

namespace rastel {

jobject wrapshadow(JNIEnv* env, std::unique_ptr<shadow> made) {
    jobject wrapper = requirecurrentcontext().createjavaobject();
    if (env->ExceptionCheck()) throw jnisupport::javapending{};
    if (wrapper == nullptr) throw new NullPointerException();
    jclass holder = env->FindClass("u");
    if (holder == nullptr) throw jnisupport::javapending{};
    // The class reference is deleted before the branch, so neither the throw below nor the normal
    // return leaks it.
    const bool isholder = env->IsInstanceOf(wrapper, holder) == JNI_TRUE;
    env->DeleteLocalRef(holder);
    if (!isholder) {
        env->DeleteLocalRef(wrapper);
        throw new NullPointerException();
    }
    replacenativeid<javaclass::u>(env, wrapper, std::move(made));
    return wrapper;
}

}  // namespace rastel
