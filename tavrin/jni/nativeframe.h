// The frame every tavrin native runs its body in:
//
//   return nativecall<jint>(env, "System exception occurred!", [&] { ...; return value; });
//
// tavrin's exceptions raise their Java exception; a Java exception already
// pending (jnisupport::javapending) stays as it is; any other failure (the
// process heap refusing memory) raises RuntimeException with `systemmessage`
// (null for none). The native then returns the zero value.
#pragma once
#include <jni.h>

#include <type_traits>

#include "platform/support/jnisupport.h"
#include "tavrin/jni/exception.h"

namespace tavrin::jni {

template <class Result, class Body>
Result nativecall(JNIEnv* env, const char* systemmessage, Body&& body) noexcept {
    try {
        return body();
    } catch (Exception& e) {
        e.throwToJava(env);
    } catch (const jnisupport::javapending&) {
    } catch (...) {
        RuntimeException(systemmessage).throwToJava(env);
    }
    if constexpr (!std::is_void_v<Result>) return Result();
}

}  // namespace tavrin::jni
