// The frame every JNI native of the renderer wraps around its body.
//
//   return nativeframe<jint>(env, [&] { ...; return value; });
//
// A thrown Exception* raises its Java counterpart and is deleted; a thrown
// jnisupport::javapending leaves the Java exception already pending as it
// is; anything else raises java/lang/RuntimeException "System exception
// occured". Guards
// declared in the body (array pins, partly built objects) are unwound before
// any JNI call of the error path. The native then returns the zero value.
//
// Objects whose arrays live in a memory pool, render states and the pools
// natives build in are looked up through needsdata (objectinuse.h), which
// marks them in use by the innermost frame until it returns: Java called back
// meanwhile cannot destroy them or let a pool's storage go.
//
// While the body runs, the drawing code's floating point is in force
// (flush-to-zero, denormals-are-zero) and this thread counts as inside the
// renderer, which the hardware-fault translation reads. The caller's MXCSR
// comes back on every return and around every call into Java (javacallscope).
#pragma once
#include <jni.h>
#include <xmmintrin.h>

#include <atomic>
#include <type_traits>

#include "platform/support/jnisupport.h"
#include "rastel/util/exception/exception.h"
#include "rastel/util/memorymanager/poolstorage.h"

namespace rastel {

constexpr unsigned int mxcsrflushtozero = 0x8000;
constexpr unsigned int mxcsrdenormalsarezero = 0x0040;

// How many renderer natives are running on this thread outside calls into
// Java; read by the fault handler, so kept as initial-exec TLS and touched
// with volatile accesses fenced against the compiler.
extern __thread volatile int nativedepth __attribute__((tls_model("initial-exec")));
// The MXCSR of the Java code that called the innermost running native.
extern __thread unsigned int javamxcsr __attribute__((tls_model("initial-exec")));
// The JNIEnv of the innermost running native on this thread, which the
// array pins use; a JNIEnv is valid only on its own thread.
extern __thread JNIEnv* pinenv;

class nativescope;
// The frame of the innermost running native on this thread; null outside.
extern __thread nativescope* innermostscope;

class nativescope {
public:
    nativescope(JNIEnv* env)
        : savedmxcsr(_mm_getcsr()), savedjavamxcsr(javamxcsr), savedenv(pinenv), outer(innermostscope) {
        pinenv = env;
        innermostscope = this;
        javamxcsr = savedmxcsr;
        _mm_setcsr(savedmxcsr | mxcsrflushtozero | mxcsrdenormalsarezero);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        nativedepth = nativedepth + 1;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    ~nativescope() {
        if (inusecount != 0) letgo();
        innermostscope = outer;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        nativedepth = nativedepth - 1;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        javamxcsr = savedjavamxcsr;
        pinenv = savedenv;
        _mm_setcsr(savedmxcsr);
    }
    nativescope(const nativescope&) = delete;
    nativescope& operator=(const nativescope&) = delete;

    // Counts the object as used by this native until it returns. A native
    // looks up a few objects at most (a copy's source, target and spare).
    void hold(const pooluse& use);
    // Counts a memory pool the native allocates from as in use.
    void hold(const storageref& storage);
    // How often this native holds the object (a copy may name one twice).
    int32_t holds(const pooluse& use) const;

private:
    void push(const pooluse* use, const storageref& storage);
    void letgo();

    static constexpr int32_t maxinuse = 4;
    unsigned int savedmxcsr;
    unsigned int savedjavamxcsr;
    JNIEnv* savedenv;
    nativescope* outer;
    int32_t inusecount = 0;
    // The storage as it was when held: a copy may give the object another.
    struct heldobject {
        const pooluse* use;  // null for a pool held alone
        storageref storage;
    } inuse[maxinuse];
};

// Wraps a call into Java made from inside a native: Java's MXCSR is back and
// the thread does not count as inside the renderer until the call returns.
class javacallscope {
public:
    javacallscope() : savedmxcsr(_mm_getcsr()), saveddepth(nativedepth) {
        std::atomic_signal_fence(std::memory_order_seq_cst);
        nativedepth = 0;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        _mm_setcsr(javamxcsr);
    }
    ~javacallscope() {
        _mm_setcsr(savedmxcsr);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        nativedepth = saveddepth;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    javacallscope(const javacallscope&) = delete;
    javacallscope& operator=(const javacallscope&) = delete;

private:
    unsigned int savedmxcsr;
    int saveddepth;
};

// Raises java/lang/RuntimeException "System exception occured"; no-op when
// the class cannot be found (its lookup error stays pending).
void raisesystemexception(JNIEnv* env);

template <typename Result = void, typename Body>
Result nativeframe(JNIEnv* env, Body&& body) noexcept {
    Exception* caught = nullptr;
    bool foreign = false;
    {
        nativescope scope(env);
        try {
            if constexpr (std::is_void_v<Result>) {
                body();
                return;
            } else {
                return static_cast<Result>(body());
            }
        } catch (Exception* failure) {
            caught = failure;
        } catch (const jnisupport::javapending&) {
        } catch (...) {
            foreign = true;
        }
    }
    if (caught != nullptr) {
        caught->throwtojava(env);
        delete caught;
    } else if (foreign) {
        raisesystemexception(env);
    }
    if constexpr (!std::is_void_v<Result>) return Result{};
}

}  // namespace rastel
