// tavrin's native exceptions. They are thrown by value and caught by
// reference; the message is a text the exception does not own (a literal, or
// null) and is handed to ThrowNew as it is.
#pragma once
#include <jni.h>

#include "tavrin/jni/export.h"

namespace tavrin::jni {

// Raised into Java as java.lang.Exception.
class TAVRIN_EXPORT Exception {
public:
    explicit Exception(const char* message = nullptr) : message(message) {}
    Exception(const Exception& other) = default;

    virtual void throwToJava(JNIEnv* env);

    const char* message;

protected:
    void raise(JNIEnv* env, const char* javaclass) const;
};

// java.lang.OutOfMemoryError: the heap's arena or a buffer does not fit.
class TAVRIN_EXPORT OutOfMemory : public Exception {
public:
    using Exception::Exception;
    void throwToJava(JNIEnv* env) override;
};

// java.lang.RuntimeException.
class TAVRIN_EXPORT RuntimeException : public Exception {
public:
    using Exception::Exception;
    void throwToJava(JNIEnv* env) override;
};

// java.lang.IllegalStateException: a native called on an object that holds no
// native object (never made, or already destroyed).
class TAVRIN_EXPORT IllegalState : public Exception {
public:
    using Exception::Exception;
    void throwToJava(JNIEnv* env) override;
};

// java.lang.ArrayIndexOutOfBoundsException: a range outside a buffer or array.
class TAVRIN_EXPORT IndexOutOfBounds : public Exception {
public:
    using Exception::Exception;
    void throwToJava(JNIEnv* env) override;
};

// java.lang.NullPointerException.
class TAVRIN_EXPORT NullPointer : public Exception {
public:
    using Exception::Exception;
    void throwToJava(JNIEnv* env) override;
};

}  // namespace tavrin::jni
