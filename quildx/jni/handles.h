// Handles crossing to Java: every Direct3D interface, device context and light
// record travels as its whole address in a jlong. Java is a trusted caller of
// these handles; a 0 handle is refused before any call is made on it.
#pragma once
#include <jni.h>

#include <cstdint>

#include "platform/d3d9/d3d9.h"

namespace quildx {

using namespace d3d9;

template <class T>
T* fromhandle(jlong handle) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(handle));
}

inline jlong tohandle(const void* pointer) { return static_cast<jlong>(reinterpret_cast<intptr_t>(pointer)); }

inline d3d9::BOOL fromjboolean(jboolean value) { return value ? 1 : 0; }

// E_FAIL where a native returns a long: 0xFFFFFFFF80004005, the Java long
// -2147467259.
constexpr jlong E_FAIL_WIDENED = jlong(d3d9::E_FAIL);

}  // namespace quildx
