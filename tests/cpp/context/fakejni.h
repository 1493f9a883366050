// A JNIEnv and JavaVM of our own for driving the context's JNI calls without
// a virtual machine: lookups succeed or fail on request, and the weak
// references made and deleted are counted.
#pragma once
#include <jni.h>

#include <cstring>
#include <string>

struct fakejni {
    JNINativeInterface_ functions;
    JNIInvokeInterface_ vmfunctions;
    JNIEnv env;
    JavaVM vm;
    std::string missingmethod;  // GetMethodID of this name fails
    bool classmissing = false;
    int weakrefs = 0;
    int localdeletes = 0;
    bool pending = false;

    static fakejni* of(JNIEnv* e) { return reinterpret_cast<fakejni*>(reinterpret_cast<char*>(e) - offsetof(fakejni, env)); }
    static fakejni* of(JavaVM* v) { return reinterpret_cast<fakejni*>(reinterpret_cast<char*>(v) - offsetof(fakejni, vm)); }

    fakejni() {
        std::memset(&functions, 0, sizeof functions);
        std::memset(&vmfunctions, 0, sizeof vmfunctions);
        env.functions = &functions;
        vm.functions = &vmfunctions;
        functions.GetJavaVM = [](JNIEnv* e, JavaVM** out) -> jint { *out = &of(e)->vm; return JNI_OK; };
        functions.NewWeakGlobalRef = [](JNIEnv* e, jobject o) -> jweak { of(e)->weakrefs++; return o; };
        functions.DeleteWeakGlobalRef = [](JNIEnv* e, jweak) { of(e)->weakrefs--; };
        functions.FindClass = [](JNIEnv* e, const char*) -> jclass {
            if (of(e)->classmissing) { of(e)->pending = true; return nullptr; }
            return reinterpret_cast<jclass>(&of(e)->functions);
        };
        functions.GetMethodID = [](JNIEnv* e, jclass, const char* name, const char*) -> jmethodID {
            if (of(e)->missingmethod == name) { of(e)->pending = true; return nullptr; }
            return reinterpret_cast<jmethodID>(const_cast<char*>(name));
        };
        functions.DeleteLocalRef = [](JNIEnv* e, jobject) { of(e)->localdeletes++; };
        functions.ExceptionCheck = [](JNIEnv* e) -> jboolean { return of(e)->pending; };
        vmfunctions.GetEnv = [](JavaVM* v, void** out, jint) -> jint { *out = &of(v)->env; return JNI_OK; };

        // Crash-dump support: System.getProperty finds no "java.io.tmpdir".
        functions.GetStaticMethodID = [](JNIEnv*, jclass, const char* name, const char*) -> jmethodID {
            return reinterpret_cast<jmethodID>(const_cast<char*>(name));
        };
        functions.NewStringUTF = [](JNIEnv* e, const char*) -> jstring { return reinterpret_cast<jstring>(&of(e)->vm); };
        functions.CallStaticObjectMethodV = [](JNIEnv*, jclass, jmethodID, va_list) -> jobject { return nullptr; };
    }
    fakejni(const fakejni&) = delete;
    fakejni& operator=(const fakejni&) = delete;

    // A stand-in for a Java object reference.
    jobject object() { return reinterpret_cast<jobject>(&vm); }
};
