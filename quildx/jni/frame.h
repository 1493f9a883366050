// The frame every quildx native runs its body in. No C++ exception reaches
// the JVM: the only one a body can meet is an allocation failure (the call
// log, a value object's strings), and it ends the native with E_OUTOFMEMORY,
// or 0 for a native that returns a handle or a count. No Java exception is
// raised.
//
//   return on<IDirect3DSurface9>(surface, [&](IDirect3DSurface9& s) { return s.UnlockRect(); });
//   return onvalue<IDirect3D9, jint>(direct3d, [&](IDirect3D9& d3d) { return jint(d3d.GetAdapterCount()); });
#pragma once
#include <jni.h>

#include <type_traits>

#include "quildx/devicecontext.h"
#include "quildx/jni/handles.h"

namespace quildx {

// Runs body; `failure` when it throws.
template <class Result, class Body>
Result guarded(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

template <class Body>
void guarded(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

// The object a handle names. A device native's handle is its device
// context: the device is the context's.
template <class T>
T* objectof(jlong handle) {
    if constexpr (std::is_same_v<T, IDirect3DDevice9>) {
        DeviceContext* context = fromhandle<DeviceContext>(handle);
        return context != nullptr ? context->Device : nullptr;
    } else {
        return fromhandle<T>(handle);
    }
}

// A native that returns an HRESULT: D3DERR_INVALIDCALL for a 0 handle.
template <class T, class Body>
jint on(jlong handle, Body&& body) noexcept {
    T* object = objectof<T>(handle);
    if (object == nullptr) return D3DERR_INVALIDCALL;
    return guarded<jint>(E_OUTOFMEMORY, [&] { return jint(body(*object)); });
}

// A native that returns a handle, a count or nothing: 0 (or nothing done)
// for a 0 handle and on failure.
template <class T, class Result, class Body>
Result onvalue(jlong handle, Body&& body) noexcept {
    T* object = objectof<T>(handle);
    if constexpr (std::is_void_v<Result>) {
        if (object != nullptr) guarded([&] { body(*object); });
    } else {
        if (object == nullptr) return Result{};
        return guarded<Result>(Result{}, [&] { return Result(body(*object)); });
    }
}

}  // namespace quildx
