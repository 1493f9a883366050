// The renderer's failures. Code at any depth below a native creates one of
// these on the heap and throws the pointer; the native frame raises the Java
// counterpart through throwtojava and deletes the object.
#pragma once
#include <jni.h>
#include <cstdint>

class Exception {
public:
    explicit Exception(const char* text);
    virtual ~Exception();
    // Raises the matching Java exception through env and leaves it pending.
    virtual void throwtojava(JNIEnv* env);

    const char* getmessage() const { return message; }

    Exception(const Exception&) = delete;
    Exception& operator=(const Exception&) = delete;

protected:
    // FindClass, then ThrowNew with the message; a failed FindClass leaves its
    // own error pending and raises nothing more.
    void thrownew(JNIEnv* env, const char* javaclass, const char* text);

    char* message;
};

class RuntimeException : public Exception {
public:
    RuntimeException();
    void throwtojava(JNIEnv* env) override;
};

class NativeError : public Exception {
public:
    explicit NativeError(const char* text);
    void throwtojava(JNIEnv* env) override;
};

class OutOfMemory : public Exception {
public:
    explicit OutOfMemory(const char* text);
    void throwtojava(JNIEnv* env) override;
};

class NullPointerException : public Exception {
public:
    NullPointerException();
    void throwtojava(JNIEnv* env) override;
};

class IllegalArgumentException : public Exception {
public:
    explicit IllegalArgumentException(const char* text);
    void throwtojava(JNIEnv* env) override;
};

class IllegalStateException : public Exception {
public:
    IllegalStateException();
    explicit IllegalStateException(const char* text);
    void throwtojava(JNIEnv* env) override;
};

class ArrayIndexOutOfBoundsException : public Exception {
public:
    ArrayIndexOutOfBoundsException(int32_t index, int32_t length);
    void throwtojava(JNIEnv* env) override;

    int32_t index;
    int32_t length;  // recorded for native callers; Java receives only the index
};

