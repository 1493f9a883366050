// For test hook libraries: a function of a library the JVM has already
// loaded, found by its (mangled) name; null when the library is not loaded
// or lacks the symbol. Never loads a second copy: the renderer's state lives
// in the copy the JVM uses.
#pragma once
#include <dlfcn.h>
#include <jni.h>

template <class function>
function loadedsymbol(JNIEnv* env, jstring library, const char* name) {
    const char* path = env->GetStringUTFChars(library, nullptr);
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    env->ReleaseStringUTFChars(library, path);
    if (handle == nullptr) return nullptr;
    auto found = reinterpret_cast<function>(dlsym(handle, name));
    dlclose(handle);
    return found;
}
