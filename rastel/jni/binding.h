// Native objects tied to their Java objects through the long field
// "nativeid", and scope-bound pins of Java primitive arrays.
//
// A native pointer crosses to Java as the whole 64-bit value in the long.
#pragma once
#include <jni.h>

#include <cstdint>

#include "rastel/jni/nativeframe.h"
#include "rastel/util/exception/exception.h"

// Tags for the bound Java classes (default package), one field identifier each.
namespace javaclass {
struct ia; struct fa; struct c; struct o; struct sa; struct u; struct j;
struct na; struct ga; struct ua; struct r; struct ea; struct wa;
}  // namespace javaclass

namespace rastel {

template <class javaclass>
struct nativeidfield {
    static inline jfieldID fieldid = nullptr;

    static jfieldID lookup(JNIEnv* env, jobject object) {
        if (fieldid == nullptr) {
            jclass cls = env->GetObjectClass(object);
            fieldid = env->GetFieldID(cls, "nativeid", "J");
            env->DeleteLocalRef(cls);
            // A class without the field leaves NoSuchFieldError pending; stop
            // before any further JNI call.
            if (fieldid == nullptr) throw new IllegalStateException("nativeid");
        }
        return fieldid;
    }
};

inline jlong pointertolong(const void* pointer) {
    return static_cast<jlong>(reinterpret_cast<uintptr_t>(pointer));
}

template <class T>
inline T* longtopointer(jlong value) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(value));
}

template <class javaclass>
void setnativeid(JNIEnv* env, jobject object, const void* pointer) {
    if (object == nullptr) throw new NullPointerException();
    env->SetLongField(object, nativeidfield<javaclass>::lookup(env, object), pointertolong(pointer));
}

// The bound object, or null when the field holds 0 (the caller decides what
// that means). A null Java object raises NullPointerException.
template <class javaclass, class T = void>
T* getnativeid(JNIEnv* env, jobject object) {
    if (object == nullptr) throw new NullPointerException();
    return longtopointer<T>(env->GetLongField(object, nativeidfield<javaclass>::lookup(env, object)));
}

// As getnativeid, but a Java object with no native object bound (never made,
// or destroyed) also raises NullPointerException.
template <class javaclass, class T>
T& requirenativeid(JNIEnv* env, jobject object) {
    T* bound = getnativeid<javaclass, T>(env, object);
    if (bound == nullptr) throw new NullPointerException();
    return *bound;
}

// A handle that Java passes as a long argument; 0 raises NullPointerException.
template <class T>
T& requirehandle(jlong handle) {
    T* object = longtopointer<T>(handle);
    if (object == nullptr) throw new NullPointerException();
    return *object;
}

enum class pinmode : jint { copyback = 0, abort = JNI_ABORT };

template <class T> struct javaarraytraits;
template <> struct javaarraytraits<jint> {
    using array = jintArray;
    static jint* get(JNIEnv* e, array a, jboolean* c) { return e->GetIntArrayElements(a, c); }
    static void release(JNIEnv* e, array a, jint* p, jint m) { e->ReleaseIntArrayElements(a, p, m); }
};
template <> struct javaarraytraits<jbyte> {
    using array = jbyteArray;
    static jbyte* get(JNIEnv* e, array a, jboolean* c) { return e->GetByteArrayElements(a, c); }
    static void release(JNIEnv* e, array a, jbyte* p, jint m) { e->ReleaseByteArrayElements(a, p, m); }
};
template <> struct javaarraytraits<jshort> {
    using array = jshortArray;
    static jshort* get(JNIEnv* e, array a, jboolean* c) { return e->GetShortArrayElements(a, c); }
    static void release(JNIEnv* e, array a, jshort* p, jint m) { e->ReleaseShortArrayElements(a, p, m); }
};
template <> struct javaarraytraits<jfloat> {
    using array = jfloatArray;
    static jfloat* get(JNIEnv* e, array a, jboolean* c) { return e->GetFloatArrayElements(a, c); }
    static void release(JNIEnv* e, array a, jfloat* p, jint m) { e->ReleaseFloatArrayElements(a, p, m); }
};

// Get<T>ArrayElements for the length of one scope. A null array pins nothing.
template <class T, pinmode mode>
class arrayelements {
public:
    using traits = javaarraytraits<T>;
    explicit arrayelements(typename traits::array javaarray) : array(javaarray) {
        if (array != nullptr) elements = traits::get(pinenv, array, &iscopy);
        if (array != nullptr && elements == nullptr) {
            array = nullptr;
            throw new OutOfMemory("native(pin)");
        }
    }
    ~arrayelements() { release(); }
    arrayelements(const arrayelements&) = delete;
    arrayelements& operator=(const arrayelements&) = delete;

    // Queried on every call; 0 for a null array.
    jint length() const { return array != nullptr ? pinenv->GetArrayLength(array) : 0; }

    void release() {
        if (array == nullptr) return;
        traits::release(pinenv, array, elements, static_cast<jint>(mode));
        array = nullptr;
        elements = nullptr;
    }

    jboolean iscopy = JNI_FALSE;
    typename traits::array array;
    T* elements = nullptr;
};

struct deferpin_t {};
inline constexpr deferpin_t deferpin{};

// GetPrimitiveArrayCritical for the length of one scope. Between pin and
// release no other JNI call may be made (further critical pins excepted), and
// the JNI checker counts GetArrayLength as such a call: a native that pins
// several arrays critically constructs every guard with `deferpin` (which
// reads the length only) and then calls pin() on each.
template <class T, pinmode mode>
class criticalarray {
public:
    using arraytype = typename javaarraytraits<T>::array;
    explicit criticalarray(arraytype javaarray) : criticalarray(javaarray, deferpin) { pin(); }
    criticalarray(arraytype javaarray, deferpin_t) : array(javaarray) {
        if (array != nullptr) length = pinenv->GetArrayLength(array);
    }
    void pin() {
        if (array == nullptr || elements != nullptr) return;
        elements = static_cast<T*>(pinenv->GetPrimitiveArrayCritical(array, &iscopy));
        if (elements == nullptr) {
            array = nullptr;
            throw new OutOfMemory("native(pin)");
        }
    }
    ~criticalarray() { release(); }
    criticalarray(const criticalarray&) = delete;
    criticalarray& operator=(const criticalarray&) = delete;

    void release() {
        if (elements == nullptr) return;
        pinenv->ReleasePrimitiveArrayCritical(array, elements, static_cast<jint>(mode));
        array = nullptr;
        elements = nullptr;
    }

    jboolean iscopy = JNI_FALSE;
    arraytype array;
    T* elements = nullptr;
    int32_t length = 0;
};

// Raises ArrayIndexOutOfBoundsException unless [first, first + count) lies
// within an array of `length` elements; sums in 64 bits so they cannot wrap.
inline void checkrange(int64_t first, int64_t count, int64_t length) {
    if (first >= 0 && count >= 0 && first + count <= length) return;
    int64_t index = first < 0 ? first : count < 0 ? count : first + count;
    throw new ArrayIndexOutOfBoundsException(static_cast<int32_t>(index), static_cast<int32_t>(length));
}

}  // namespace rastel
