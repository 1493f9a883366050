// Native objects tied to their Java objects through the long field
// "nativeid", and scope-bound pins of Java primitive arrays.
//
// A native pointer crosses to Java as the whole 64-bit value in the long.
#pragma once
#include <jni.h>

#include <cstdint>

#include "platform/support/jnisupport.h"
#include "rastel/jni/nativeframe.h"
#include "rastel/jni/objectinuse.h"
#include "rastel/util/exception/exception.h"

// Tags for the bound Java classes (default package), one field identifier each.
namespace javaclass {
struct ia; struct fa; struct c; struct o; struct sa; struct u; struct j;
struct na; struct ga; struct ua; struct r; struct ea; struct wa;
}  // namespace javaclass

namespace rastel {

template <class javaclass>
struct nativeidfield {
    static inline jnisupport::fieldid id{"nativeid", "J"};

    static jfieldID lookup(JNIEnv* env, jobject object) {
        jfieldID fieldid = id.get(env, object);
        if (fieldid == nullptr) throw new IllegalStateException("nativeid");
        return fieldid;
    }
};

inline jlong pointertolong(const void* pointer) { return jnisupport::tojlong(pointer); }

template <class T>
inline T* longtopointer(jlong value) {
    return jnisupport::fromjlong<T>(value);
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
// or destroyed) also raises NullPointerException. An object built in a pool,
// or a pool, must still have its data, and is held in use (needsdata).
template <class javaclass, class T>
T& requirenativeid(JNIEnv* env, jobject object) {
    T* bound = getnativeid<javaclass, T>(env, object);
    if (bound == nullptr) throw new NullPointerException();
    if constexpr (heldbynatives<T>) needsdata(*bound);
    return *bound;
}

// Makes a native object (make() returns the new pointer) and binds it to
// `self` through "nativeid"; when binding fails the object is destroyed again
// and the failure goes on, leaving "nativeid" as it was.
template <class javaclass, class Make, class Destroy>
auto makeandbind(JNIEnv* env, jobject self, Make&& make, Destroy&& destroy) {
    auto* made = make();
    try {
        setnativeid<javaclass>(env, self, made);
    } catch (...) {
        destroy(made);
        throw;
    }
    return made;
}

template <class javaclass, class Make>
auto makeandbind(JNIEnv* env, jobject self, Make&& make) {
    return makeandbind<javaclass>(env, self, make, [](auto* made) { delete made; });
}

// The twin of makeandbind: destroys `bound` (null destroys nothing) and sets
// "nativeid" to 0.
template <class javaclass, class T, class Destroy>
void destroyandunbind(JNIEnv* env, jobject self, T* bound, Destroy&& destroy) {
    if constexpr (pooledobject<T>) refuseinuse(bound);
    if (bound != nullptr) destroy(bound);
    setnativeid<javaclass>(env, self, nullptr);
}

template <class javaclass, class T>
void destroyandunbind(JNIEnv* env, jobject self, T* bound) {
    destroyandunbind<javaclass>(env, self, bound, [](T* object) { delete object; });
}

// A handle that Java passes as a long argument; 0 raises NullPointerException.
// An object built in a pool, or a render state, is looked up as by
// requirenativeid.
template <class T>
T& requirehandle(jlong handle) {
    T* object = longtopointer<T>(handle);
    if (object == nullptr) throw new NullPointerException();
    if constexpr (heldbynatives<T>) needsdata(*object);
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
class criticalarray : public jnisupport::criticalpin<T> {
public:
    using arraytype = typename javaarraytraits<T>::array;
    explicit criticalarray(arraytype javaarray) : criticalarray(javaarray, deferpin) { pin(); }
    criticalarray(arraytype javaarray, deferpin_t) : array(javaarray) {
        if (array != nullptr) length = pinenv->GetArrayLength(array);
    }
    void pin() {
        if (!jnisupport::criticalpin<T>::pin(pinenv, array, static_cast<jint>(mode))) {
            array = nullptr;
            throw new OutOfMemory("native(pin)");
        }
    }

    arraytype array;
    int32_t length = 0;
};

// Raises ArrayIndexOutOfBoundsException unless [first, first + count) lies
// within an array of `length` elements; sums in 64 bits so they cannot wrap.
inline void checkrange(int64_t first, int64_t count, int64_t length) {
    if (first >= 0 && count >= 0 && first + count <= length) return;
    int64_t index = first < 0 ? first : count < 0 ? count : first + count;
    throw new ArrayIndexOutOfBoundsException(static_cast<int32_t>(index), static_cast<int32_t>(length));
}

// A critical pin of an array the native cannot do without: null raises
// NullPointerException, and an array shorter than asked
// ArrayIndexOutOfBoundsException, both before anything is pinned.
//
//   checkedpin<jint, pinmode::copyback> four(array, 4);  // checked and pinned
//
//   checkedpin<jint, pinmode::abort> a(first, deferpin);  // null checks only
//   checkedpin<jfloat, pinmode::abort> b(second, deferpin);
//   a.require(n); b.require(m); a.pin(); b.pin();
template <class T, pinmode mode>
class checkedpin : public criticalarray<T, mode> {
public:
    using arraytype = typename criticalarray<T, mode>::arraytype;
    checkedpin(arraytype javaarray, deferpin_t) : criticalarray<T, mode>(javaarray, deferpin) {
        if (javaarray == nullptr) throw new NullPointerException();
    }
    checkedpin(arraytype javaarray, int64_t count) : checkedpin(javaarray, deferpin) {
        require(count);
        this->pin();
    }

    // ArrayIndexOutOfBoundsException unless the array holds count elements.
    void require(int64_t count) const { checkrange(0, count, this->length); }
};

}  // namespace rastel
