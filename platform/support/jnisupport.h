// The pieces of JNI plumbing every library needs, header-only so that no
// library links another: raising a Java exception by class name, native
// pointers in a jlong, a critical array pin, a field ID looked up once, and
// the one C++ type that says "a Java exception is already pending".
#pragma once
#include <jni.h>

#include <atomic>
#include <cstdint>

namespace jnisupport {

// Raises a Java exception of the named class ("java/lang/IllegalStateException")
// with the message (null for none). When the class cannot be found, its
// lookup error stays pending instead.
inline void raise(JNIEnv* env, const char* javaclass, const char* message) {
    jclass cls = env->FindClass(javaclass);
    if (cls == nullptr) return;
    env->ThrowNew(cls, message);
    env->DeleteLocalRef(cls);
}

// Thrown inside a native when JNI or a call into Java has already left an
// exception pending: the library's frame raises nothing over it.
struct javapending {};

// A native pointer crosses to Java as the whole 64-bit value in a jlong.
inline jlong tojlong(const void* pointer) { return static_cast<jlong>(reinterpret_cast<uintptr_t>(pointer)); }

template <class T>
T* fromjlong(jlong value) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(value));
}

// GetPrimitiveArrayCritical for the length of one scope; a null array pins
// nothing. Between pin and release no other JNI call may be made, further
// critical pins excepted: read every length before the first pin.
template <class T>
class criticalpin {
public:
    criticalpin() = default;
    // Check elements afterwards when the array was not null: null then means
    // the JVM could not pin it (OutOfMemoryError pending).
    criticalpin(JNIEnv* env, jarray array, jint releasemode) { pin(env, array, releasemode); }
    ~criticalpin() { release(); }
    criticalpin(const criticalpin&) = delete;
    criticalpin& operator=(const criticalpin&) = delete;

    // Pins once (a second call keeps the first pin); false when the JVM could
    // not pin a non-null array.
    bool pin(JNIEnv* env, jarray array, jint releasemode) {
        if (array == nullptr || elements != nullptr) return true;
        elements = static_cast<T*>(env->GetPrimitiveArrayCritical(array, &iscopy));
        if (elements == nullptr) return false;
        pinnedenv = env;
        pinned = array;
        mode = releasemode;
        return true;
    }

    // JNI_ABORT as the release mode discards what was written to a copy.
    void release() {
        if (elements == nullptr) return;
        pinnedenv->ReleasePrimitiveArrayCritical(pinned, elements, mode);
        elements = nullptr;
    }

    T* elements = nullptr;
    jboolean iscopy = JNI_FALSE;

private:
    JNIEnv* pinnedenv = nullptr;
    jarray pinned = nullptr;
    jint mode = 0;
};

// An instance field's ID, looked up on first use in the class of the object
// it is asked with and kept: the classes that carry these fields are never
// unloaded while the library is.
class fieldid {
public:
    constexpr fieldid(const char* name, const char* signature) : name(name), signature(signature) {}

    // Null with NoSuchFieldError pending when the class lacks the field.
    jfieldID get(JNIEnv* env, jobject object) {
        jfieldID id = cached.load(std::memory_order_relaxed);
        if (id != nullptr) return id;
        jclass cls = env->GetObjectClass(object);
        id = env->GetFieldID(cls, name, signature);
        env->DeleteLocalRef(cls);
        if (id != nullptr) cached.store(id, std::memory_order_relaxed);
        return id;
    }

    // As get, but throws javapending when the field is missing.
    jfieldID require(JNIEnv* env, jobject object) {
        jfieldID id = get(env, object);
        if (id == nullptr) throw javapending{};
        return id;
    }

private:
    const char* name;
    const char* signature;
    std::atomic<jfieldID> cached{nullptr};
};

}  // namespace jnisupport
