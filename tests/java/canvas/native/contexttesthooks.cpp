// Test-only natives over the render context and render state records.
#include <jni.h>

#include "rastel/canvas/javacallbacks.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

namespace {
// This library holds its own copy of the method identifiers; looking them up
// again gives the values the renderer's construction stored.
rendercontext& contextof(JNIEnv* env, jobject owner) {
    // Runs on every hook that takes a Java owner, before the native id is read, so each call sees
    // filled identifiers; a false result throws instead of touching the context.
    if (!lookupcallbackmethods(env)) throw new IllegalStateException("lookup");
    // Returns a reference to the record bound to owner under the ia binding, so the hooks below
    // call the renderer's own context and work on no copy.
    return requirenativeid<javaclass::ia, rendercontext>(env, owner);
}
}  // namespace

extern "C" {

// Each texture hook passes the jshort id straight through and returns the context's answer, with
// the call wrapped in nativeframe.
JNIEXPORT jboolean JNICALL Java_testhooks_ContextHooks_requestTextureInfo(JNIEnv* env, jclass, jobject owner, jshort id) {
    return nativeframe<jboolean>(env, [&] { return contextof(env, owner).requesttextureinfo(id); });
}

JNIEXPORT jboolean JNICALL Java_testhooks_ContextHooks_requestTexture(JNIEnv* env, jclass, jobject owner, jshort id) {
    return nativeframe<jboolean>(env, [&] { return contextof(env, owner).requesttexture(id); });
}

JNIEXPORT jobject JNICALL Java_testhooks_ContextHooks_createJavaObject(JNIEnv* env, jclass, jobject owner) {
    return nativeframe<jobject>(env, [&] { return contextof(env, owner).createjavaobject(); });
}

// The void form of nativeframe, used where the context call returns nothing.
JNIEXPORT void JNICALL Java_testhooks_ContextHooks_requestSpace(JNIEnv* env, jclass, jobject owner) {
    nativeframe(env, [&] { contextof(env, owner).requestspace(); });
}

// The jlong hooks take a raw record address instead of a Java owner, so they skip the callback
// lookup that contextof does.
JNIEXPORT jlong JNICALL Java_testhooks_ContextHooks_contextOf(JNIEnv* env, jclass, jlong state) {
    return nativeframe<jlong>(env, [&] { return pointertolong(requirehandle<renderstate>(state).context); });
}

JNIEXPORT jboolean JNICALL Java_testhooks_ContextHooks_linked(JNIEnv* env, jclass, jlong state) {
    // A state counts as linked only while its next pointer is set; a null next reads as false.
    return nativeframe<jboolean>(env, [&] { return requirehandle<renderstate>(state).next != nullptr; });
}

JNIEXPORT jlong JNICALL Java_testhooks_ContextHooks_firstState(JNIEnv* env, jclass, jlong context) {
    return nativeframe<jlong>(env, [&] {
        rendercontext& c = requirehandle<rendercontext>(context);
        // renderstates is the list head inside the context; a head whose next points back at
        // itself means an empty list, which gives 0 rather than the head's own address.
        return c.renderstates.next == &c.renderstates ? jlong(0) : pointertolong(c.renderstates.next);
    });
}

JNIEXPORT jboolean JNICALL Java_testhooks_ContextHooks_contextValid(JNIEnv* env, jclass, jlong context) {
    return nativeframe<jboolean>(env, [&] { return requirehandle<rendercontext>(context).isvalid(); });
}

}  // extern "C"
