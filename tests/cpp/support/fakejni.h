// A JNIEnv and JavaVM of our own, for code that talks to Java outside a
// virtual machine. Class and method lookups succeed, or fail on request with
// an exception pending; weak references, local deletes and GetEnv calls are
// counted. A test that needs more replaces single entries of `functions`.
#pragma once
#include <jni.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

class fakejni {
public:
    JNINativeInterface_ functions{};
    JNIInvokeInterface_ vmfunctions{};

    std::string missingmethod;  // GetMethodID of this name fails
    bool classmissing = false;  // FindClass fails
    bool pending = false;       // what ExceptionCheck answers
    std::set<jweak> liveweak;   // weak references made and not yet deleted
    int baddeletes = 0;         // deletes of weak references never made
    int localdeletes = 0;
    int getenvcalls = 0;

    fakejni() {
        envbox.jni.functions = &functions;
        envbox.self = this;
        vmbox.jni.functions = &vmfunctions;
        vmbox.self = this;
        functions.GetJavaVM = [](JNIEnv* e, JavaVM** out) -> jint {
            *out = of(e)->javavm();
            return JNI_OK;
        };
        functions.NewWeakGlobalRef = [](JNIEnv* e, jobject object) -> jweak {
            if (object == nullptr) return nullptr;
            fakejni* self = of(e);
            jweak ref = reinterpret_cast<jweak>(self->nextref += 16);
            self->liveweak.insert(ref);
            return ref;
        };
        functions.DeleteWeakGlobalRef = [](JNIEnv* e, jweak ref) {
            if (of(e)->liveweak.erase(ref) == 0) ++of(e)->baddeletes;
        };
        functions.FindClass = [](JNIEnv* e, const char*) -> jclass {
            if (of(e)->classmissing) {
                of(e)->pending = true;
                return nullptr;
            }
            return reinterpret_cast<jclass>(&of(e)->functions);
        };
        functions.GetMethodID = [](JNIEnv* e, jclass, const char* name, const char*) -> jmethodID {
            if (of(e)->missingmethod == name) {
                of(e)->pending = true;
                return nullptr;
            }
            return reinterpret_cast<jmethodID>(const_cast<char*>(name));
        };
        functions.DeleteLocalRef = [](JNIEnv* e, jobject) { of(e)->localdeletes++; };
        functions.ExceptionCheck = [](JNIEnv* e) -> jboolean { return of(e)->pending; };
        vmfunctions.GetEnv = [](JavaVM* v, void** out, jint) -> jint {
            ++of(v)->getenvcalls;
            *out = of(v)->jnienv();
            return JNI_OK;
        };

        // Crash-dump support: System.getProperty finds no "java.io.tmpdir".
        functions.GetStaticMethodID = [](JNIEnv*, jclass, const char* name, const char*) -> jmethodID {
            return reinterpret_cast<jmethodID>(const_cast<char*>(name));
        };
        functions.NewStringUTF = [](JNIEnv* e, const char*) -> jstring {
            return reinterpret_cast<jstring>(&of(e)->objectstandin);
        };
        functions.CallStaticObjectMethodV = [](JNIEnv*, jclass, jmethodID, va_list) -> jobject { return nullptr; };
    }
    fakejni(const fakejni&) = delete;
    fakejni& operator=(const fakejni&) = delete;

    JNIEnv* jnienv() { return &envbox.jni; }
    JavaVM* javavm() { return &vmbox.jni; }
    // Stands for a Java object handed to native code.
    jobject object() { return reinterpret_cast<jobject>(&objectstandin); }

    static fakejni* of(JNIEnv* e) { return reinterpret_cast<box<JNIEnv>*>(e)->self; }
    static fakejni* of(JavaVM* v) { return reinterpret_cast<box<JavaVM>*>(v)->self; }

private:
    // Standard-layout boxes: the JNI pointer is their first member, so the
    // owner is found from the pointer the code under test passes back.
    template <class jnitype>
    struct box {
        jnitype jni;
        fakejni* self;
    };
    box<JNIEnv> envbox;
    box<JavaVM> vmbox;
    uintptr_t nextref = 0x1000;
    int objectstandin = 0;
};
