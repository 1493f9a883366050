// Span masks for C++ tests, built through the real constructor from vectors
// that stand in for pinned Java int[]s.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "context/fakejni.h"
#include "rastel/draw2d/spanmask.h"
#include "rastel/jni/nativeframe.h"

namespace maskbuilder {

// A jintArray is the address of a vector.
struct fakeintarrays : fakejni {
    fakeintarrays() {
        functions.GetArrayLength = [](JNIEnv*, jarray a) -> jsize { return jsize(vec(a).size()); };
        functions.GetIntArrayElements = [](JNIEnv*, jintArray a, jboolean*) -> jint* {
            static jint none;
            return vec(a).empty() ? &none : vec(a).data();
        };
        functions.ReleaseIntArrayElements = [](JNIEnv*, jintArray, jint*, jint) {};
    }
    static std::vector<jint>& vec(jarray a) { return *reinterpret_cast<std::vector<jint>*>(a); }
};

inline std::unique_ptr<rastel::spanmask> makemask(rastel::memorymanager& manager, int32_t width, int32_t height,
                                                  std::vector<jint> starts, std::vector<jint> lengths) {
    using namespace rastel;
    fakeintarrays jni;
    JNIEnv* saved = pinenv;
    pinenv = &jni.env;
    arrayelements<jint, pinmode::abort> s(reinterpret_cast<jintArray>(&starts));
    arrayelements<jint, pinmode::abort> l(reinterpret_cast<jintArray>(&lengths));
    auto mask = std::make_unique<spanmask>(manager, width, height, s, l);
    s.release();
    l.release();
    pinenv = saved;
    return mask;
}

}  // namespace maskbuilder
