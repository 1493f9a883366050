// Event queries, swap chains and a texture's levels: one Direct3D call each.
#include "quildx/jni/frame.h"
#include "quildx/jni/handles.h"

using namespace quildx;

extern "C" {

JNIEXPORT jint JNICALL Java_quildx_IDirect3DEventQuery_Issue(JNIEnv*, jclass, jlong query) {
    // D3DISSUE_END marks the event at the current point in the command stream; IsSignaled then
    // polls that mark.
    return on<IDirect3DQuery9>(query, [](IDirect3DQuery9& q) { return q.Issue(D3DISSUE_END); });
}

// 0 once the device has reached the event, 1 (S_FALSE) while it has not.
JNIEXPORT jint JNICALL Java_quildx_IDirect3DEventQuery_IsSignaled(JNIEnv*, jclass, jlong query) {
    // A null buffer of size 0 only asks for the query's state. D3DGETDATA_FLUSH makes the call
    // flush queued commands, so repeated polling can reach the event.
    return on<IDirect3DQuery9>(query, [](IDirect3DQuery9& q) { return q.GetData(nullptr, 0, D3DGETDATA_FLUSH); });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DSwapChain_GetBackBuffer(JNIEnv*, jclass, jlong swapChain, jint index,
                                                                     jint type) {
    return onvalue<IDirect3DSwapChain9, jlong>(swapChain, [&](IDirect3DSwapChain9& chain) {
        IDirect3DSurface9* surface = nullptr;
        // The HRESULT is not kept: surface starts null, so a failed call that leaves it unset
        // yields handle 0. On success the surface carries a reference that Java releases through
        // IUnknown.
        chain.GetBackBuffer(UINT(index), DWORD(type), &surface);
        return tohandle(surface);
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DSwapChain_Present(JNIEnv*, jclass, jlong swapChain, jint flags) {
    return on<IDirect3DSwapChain9>(swapChain, [&](IDirect3DSwapChain9& chain) {
        // Null source and destination rectangles, window and dirty region present the whole back
        // buffer.
        return chain.Present(nullptr, nullptr, 0, nullptr, DWORD(flags));
    });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DTexture_GetSurfaceLevel(JNIEnv*, jclass, jlong texture, jint level) {
    return onvalue<IDirect3DTexture9, jlong>(texture, [&](IDirect3DTexture9& t) {
        IDirect3DSurface9* surface = nullptr;
        t.GetSurfaceLevel(UINT(level), &surface);
        return tohandle(surface);
    });
}

JNIEXPORT void JNICALL Java_quildx_IDirect3DTexture_GenerateMipSubLevels(JNIEnv*, jclass, jlong texture) {
    onvalue<IDirect3DTexture9, void>(texture, [](IDirect3DTexture9& t) { t.GenerateMipSubLevels(); });
}

}  // extern "C"
