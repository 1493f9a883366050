// Test-only natives that exercise the renderer's JNI frame, pins and binding.
#include <jni.h>
#include <xmmintrin.h>

#include <new>
#include <stdexcept>
#include <string>

#include "rastel/jni/binding.h"
#include "rastel/jni/nativeframe.h"

using namespace rastel;

namespace {
// Declared only: it serves as the binding's template tag and is never constructed.
struct holder;  // binding tag for testhooks.Holder

// The text is copied into a std::string and the UTF chars are released before any throw, so the
// JNI buffer is never held while an exception leaves; a null text leaves the message empty.
void raisekind(JNIEnv* env, jint kind, jstring text, jint index, jint length) {
    std::string message;
    if (text != nullptr) {
        const char* chars = env->GetStringUTFChars(text, nullptr);
        message = chars;
        env->ReleaseStringUTFChars(text, chars);
    }
    // Kinds 0 to 7 throw heap-allocated renderer exceptions, 8 and 9 throw standard-library
    // exceptions by value, and any other kind returns without throwing.
    switch (kind) {
        case 0: throw new Exception(message.c_str());
        case 1: throw new RuntimeException();
        case 2: throw new NativeError(message.c_str());
        case 3: throw new OutOfMemory(message.c_str());
        case 4: throw new NullPointerException();
        case 5: throw new IllegalArgumentException(message.c_str());
        // A null text picks the constructor without a message, so kind 6 can tell a missing
        // message from an empty one.
        case 6: if (text == nullptr) throw new IllegalStateException();
                throw new IllegalStateException(message.c_str());
        // index and length matter only for this kind.
        case 7: throw new ArrayIndexOutOfBoundsException(index, length);
        case 8: throw std::runtime_error("not one of ours");
        case 9: throw std::bad_alloc();
        default: return;
    }
}

// The pin type is a template template parameter, so one body serves both arrayelements and
// criticalarray; the array must hold at least four ints, since all four are written without a
// length check.
template <pinmode mode, template <class, pinmode> class pin>
void writefour(jintArray array) {
    pin<jint, mode> pinned(array);
    // Writes 10, 20, 30, 40; whether the Java array shows them depends on the pin mode.
    for (int i = 0; i < 4; ++i) pinned.elements[i] = 10 * (i + 1);
}
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_testhooks_RastelHooks_raise(JNIEnv* env, jclass, jint kind, jstring text,
                                                        jint index, jint length) {
    nativeframe(env, [&] { raisekind(env, kind, text, index, length); });
}

JNIEXPORT jint JNICALL Java_testhooks_RastelHooks_raiseInt(JNIEnv* env, jclass, jint kind) {
    // 7 comes back only when raisekind returns, that is for a kind outside 0 to 9.
    return nativeframe<jint>(env, [&] { raisekind(env, kind, nullptr, 0, 0); return 7; });
}

JNIEXPORT jboolean JNICALL Java_testhooks_RastelHooks_raiseBoolean(JNIEnv* env, jclass, jint kind) {
    return nativeframe<jboolean>(env, [&] { raisekind(env, kind, nullptr, 0, 0); return JNI_TRUE; });
}

JNIEXPORT jobject JNICALL Java_testhooks_RastelHooks_raiseObject(JNIEnv* env, jclass cls, jint kind) {
    // Without a throw the class object passed in is returned, which gives a non-null jobject to
    // compare against.
    return nativeframe<jobject>(env, [&] { raisekind(env, kind, nullptr, 0, 0); return cls; });
}

JNIEXPORT void JNICALL Java_testhooks_RastelHooks_writeElements(JNIEnv* env, jclass, jintArray array,
                                                                jboolean copyback) {
    nativeframe(env, [&] {
        // pinmode is a template argument, so the runtime flag has to pick between two
        // instantiations.
        if (copyback) writefour<pinmode::copyback, arrayelements>(array);
        else writefour<pinmode::abort, arrayelements>(array);
    });
}

JNIEXPORT void JNICALL Java_testhooks_RastelHooks_writeCritical(JNIEnv* env, jclass, jintArray array,
                                                                jboolean copyback) {
    nativeframe(env, [&] {
        if (copyback) writefour<pinmode::copyback, criticalarray>(array);
        else writefour<pinmode::abort, criticalarray>(array);
    });
}

JNIEXPORT void JNICALL Java_testhooks_RastelHooks_failWhilePinned(JNIEnv* env, jclass, jintArray first,
                                                                  jfloatArray second) {
    nativeframe(env, [&] {
        // Both pins are built with deferpin and pinned one after the other, then the throw leaves
        // while both are held; unwinding destroys b before a, the reverse of construction.
        criticalarray<jint, pinmode::abort> a(first, deferpin);
        criticalarray<jfloat, pinmode::abort> b(second, deferpin);
        a.pin();
        b.pin();
        throw new OutOfMemory("native(SIA)");
    });
}

JNIEXPORT jint JNICALL Java_testhooks_RastelHooks_pinnedLength(JNIEnv* env, jclass, jintArray array,
                                                               jboolean critical) {
    return nativeframe<jint>(env, [&] {
        // criticalarray exposes length as a field, arrayelements as a method.
        if (critical) return criticalarray<jint, pinmode::abort>(array).length;
        return arrayelements<jint, pinmode::abort>(array).length();
    });
}

JNIEXPORT jlong JNICALL Java_testhooks_RastelHooks_sumPinned(JNIEnv* env, jclass, jintArray array,
                                                             jboolean critical) {
    return nativeframe<jlong>(env, [&] {
        // The sum is kept in a jlong, so four elements of 2147483647 total 8589934588 without
        // 32-bit overflow.
        jlong sum = 0;
        if (critical) {
            criticalarray<jint, pinmode::abort> pinned(array);
            for (jint i = 0; i < pinned.length; ++i) sum += pinned.elements[i];
        } else {
            arrayelements<jint, pinmode::abort> pinned(array);
            for (jint i = 0; i < pinned.length(); ++i) sum += pinned.elements[i];
        }
        return sum;
    });
}

JNIEXPORT void JNICALL Java_testhooks_RastelHooks_setNativeId(JNIEnv* env, jclass, jobject object,
                                                              jlong pointer) {
    // The jlong goes back to a pointer with longtopointer and is stored under the holder tag, and
    // getNativeId reads it back with pointertolong.
    nativeframe(env, [&] { setnativeid<holder>(env, object, longtopointer<void>(pointer)); });
}

JNIEXPORT jlong JNICALL Java_testhooks_RastelHooks_getNativeId(JNIEnv* env, jclass, jobject object) {
    return nativeframe<jlong>(env, [&] { return pointertolong(getnativeid<holder>(env, object)); });
}

JNIEXPORT jint JNICALL Java_testhooks_RastelHooks_mxcsrInside(JNIEnv* env, jclass) {
    // Reads the SSE control and status register while inside the frame.
    return nativeframe<jint>(env, [&] { return static_cast<jint>(_mm_getcsr()); });
}

JNIEXPORT jint JNICALL Java_testhooks_RastelHooks_mxcsrInCallback(JNIEnv* env, jclass, jobject callback) {
    return nativeframe<jint>(env, [&] {
        jclass runnable = env->GetObjectClass(callback);
        jmethodID run = env->GetMethodID(runnable, "run", "()V");
        jint seen;
        {
            javacallscope call;
            env->CallVoidMethod(callback, run);
            // Read inside the javacallscope block, so the value is the one in effect just after
            // the Java callback returns and before the scope ends.
            seen = static_cast<jint>(_mm_getcsr());
        }
        return seen;
    });
}

}  // extern "C"
