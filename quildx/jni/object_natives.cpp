// Event queries, swap chains and a texture's levels: one Direct3D call each.
#include "quildx/jni/handles.h"

using namespace quildx;

extern "C" {

JNIEXPORT jint JNICALL Java_quildx_IDirect3DEventQuery_Issue(JNIEnv*, jclass, jlong query) {
    auto* q = fromhandle<IDirect3DQuery9>(query);
    return q ? q->Issue(D3DISSUE_END) : D3DERR_INVALIDCALL;
}

// 0 once the device has reached the event, 1 (S_FALSE) while it has not.
JNIEXPORT jint JNICALL Java_quildx_IDirect3DEventQuery_IsSignaled(JNIEnv*, jclass, jlong query) {
    auto* q = fromhandle<IDirect3DQuery9>(query);
    return q ? q->GetData(nullptr, 0, D3DGETDATA_FLUSH) : D3DERR_INVALIDCALL;
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DSwapChain_GetBackBuffer(JNIEnv*, jclass, jlong swapChain, jint index,
                                                                     jint type) {
    auto* chain = fromhandle<IDirect3DSwapChain9>(swapChain);
    IDirect3DSurface9* surface = nullptr;
    if (chain) chain->GetBackBuffer(UINT(index), DWORD(type), &surface);
    return tohandle(surface);
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DSwapChain_Present(JNIEnv*, jclass, jlong swapChain, jint flags) {
    auto* chain = fromhandle<IDirect3DSwapChain9>(swapChain);
    return chain ? chain->Present(nullptr, nullptr, 0, nullptr, DWORD(flags)) : D3DERR_INVALIDCALL;
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DTexture_GetSurfaceLevel(JNIEnv*, jclass, jlong texture, jint level) {
    auto* t = fromhandle<IDirect3DTexture9>(texture);
    IDirect3DSurface9* surface = nullptr;
    if (t) t->GetSurfaceLevel(UINT(level), &surface);
    return tohandle(surface);
}

JNIEXPORT void JNICALL Java_quildx_IDirect3DTexture_GenerateMipSubLevels(JNIEnv*, jclass, jlong texture) {
    if (auto* t = fromhandle<IDirect3DTexture9>(texture)) t->GenerateMipSubLevels();
}

}  // extern "C"
