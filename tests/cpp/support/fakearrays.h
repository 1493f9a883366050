// Java arrays without a virtual machine, for code that pins them: a jintArray
// here is the address of a std::vector<jint>. The environment becomes the
// pins' environment (pinenv) while the object lives.
#pragma once
#include <jni.h>

#include <optional>
#include <vector>

#include "support/fakejni.h"
#include "rastel/jni/nativeframe.h"

struct fakearrays : fakejni {
    fakearrays() {
        functions.GetArrayLength = [](JNIEnv*, jarray a) -> jsize { return jsize(ints(a).size()); };
        // An empty array pins too: a JVM gives a non-null pointer for it.
        functions.GetIntArrayElements = [](JNIEnv*, jintArray a, jboolean*) -> jint* {
            static jint none;
            return ints(a).empty() ? &none : ints(a).data();
        };
        functions.ReleaseIntArrayElements = [](JNIEnv*, jintArray, jint*, jint) {};
        savedenv = rastel::pinenv;
        rastel::pinenv = jnienv();
    }
    ~fakearrays() { rastel::pinenv = savedenv; }

    static std::vector<jint>& ints(jarray a) { return *reinterpret_cast<std::vector<jint>*>(a); }
    // Null for nullopt, as a null Java array.
    static jintArray array(std::optional<std::vector<jint>>& v) {
        return v ? reinterpret_cast<jintArray>(&*v) : nullptr;
    }

    JNIEnv* savedenv;
};
