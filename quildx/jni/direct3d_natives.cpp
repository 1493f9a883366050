// Natives of quildx.IDirect3D: the Direct3D object, adapters, capabilities and
// format checks. The device context's creation is with the device natives.
#include "platform/d3d9/d3d9.h"
#include "quildx/jni/frame.h"
#include "quildx/jni/handles.h"
#include "quildx/valueobjects.h"

using namespace quildx;

extern "C" {

JNIEXPORT jlong JNICALL Java_quildx_IDirect3D_Direct3DCreate(JNIEnv*, jclass) {
    // D3D_SDK_VERSION lets Direct3DCreate9 check the headers the code was built with. The returned
    // object's address is the handle the IDirect3D natives receive.
    return guarded<jlong>(0, [] { return tohandle(Direct3DCreate9(D3D_SDK_VERSION)); });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3D_GetAdapterCount(JNIEnv*, jclass, jlong direct3d) {
    // The UINT count is returned as an int.
    return onvalue<IDirect3D9, jint>(direct3d, [](IDirect3D9& d3d) { return d3d.GetAdapterCount(); });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3D_GetAdapterIdentifier(JNIEnv* env, jclass, jlong direct3d, jint adapter,
                                                                  jint flags, jobject identifier) {
    return on<IDirect3D9>(direct3d, [&](IDirect3D9& d3d) {
        D3DADAPTER_IDENTIFIER9 record{};
        // The record starts zeroed, and a failure from Direct3D is returned unchanged before
        // anything is written to Java.
        HRESULT hr = d3d.GetAdapterIdentifier(UINT(adapter), DWORD(flags), &record);
        if (FAILED(hr)) return hr;
        // A failed copy into the Java object turns a success into E_FAIL, so a success code means
        // the object holds the data.
        return FAILED(WriteAdapterIdentifier(env, record, identifier)) ? E_FAIL : hr;
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3D_GetDeviceCaps(JNIEnv* env, jclass, jlong direct3d, jint adapter,
                                                           jint deviceType, jobject caps) {
    return on<IDirect3D9>(direct3d, [&](IDirect3D9& d3d) {
        D3DCAPS9 record{};
        // This follows the identifier's pattern: a Direct3D failure is returned as is, and a
        // failed WriteCaps becomes E_FAIL.
        HRESULT hr = d3d.GetDeviceCaps(UINT(adapter), D3DDEVTYPE(deviceType), &record);
        if (FAILED(hr)) return hr;
        return FAILED(WriteCaps(env, record, caps)) ? E_FAIL : hr;
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3D_GetAdapterDisplayMode(JNIEnv* env, jclass, jlong direct3d,
                                                                   jint adapter, jobject mode) {
    return on<IDirect3D9>(direct3d, [&](IDirect3D9& d3d) {
        D3DDISPLAYMODE record{};
        // A failed query returns early, and a failed WriteDisplayMode is reported as E_FAIL.
        HRESULT hr = d3d.GetAdapterDisplayMode(UINT(adapter), &record);
        if (FAILED(hr)) return hr;
        return FAILED(WriteDisplayMode(env, record, mode)) ? E_FAIL : hr;
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3D_CheckDeviceType(JNIEnv*, jclass, jlong direct3d, jint adapter,
                                                             jint deviceType, jint adapterFormat,
                                                             jint backBufferFormat, jboolean windowed) {
    return on<IDirect3D9>(direct3d, [&](IDirect3D9& d3d) {
        // The check's result is the return value, and nothing is written to Java.
        return d3d.CheckDeviceType(UINT(adapter), D3DDEVTYPE(deviceType), D3DFORMAT(adapterFormat),
                                    D3DFORMAT(backBufferFormat), fromjboolean(windowed));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3D_CheckDeviceFormat(JNIEnv*, jclass, jlong direct3d, jint adapter,
                                                               jint deviceType, jint adapterFormat, jint usage,
                                                               jint resourceType, jint checkFormat) {
    return on<IDirect3D9>(direct3d, [&](IDirect3D9& d3d) {
        // usage and resourceType keep the int's bits as DWORDs.
        return d3d.CheckDeviceFormat(UINT(adapter), D3DDEVTYPE(deviceType), D3DFORMAT(adapterFormat), DWORD(usage),
                                      DWORD(resourceType), D3DFORMAT(checkFormat));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3D_CheckDepthStencilMatch(JNIEnv*, jclass, jlong direct3d, jint adapter,
                                                                    jint deviceType, jint adapterFormat,
                                                                    jint renderTargetFormat,
                                                                    jint depthStencilFormat) {
    return on<IDirect3D9>(direct3d, [&](IDirect3D9& d3d) {
        return d3d.CheckDepthStencilMatch(UINT(adapter), D3DDEVTYPE(deviceType), D3DFORMAT(adapterFormat),
                                           D3DFORMAT(renderTargetFormat), D3DFORMAT(depthStencilFormat));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3D_CheckDeviceMultiSampleType(JNIEnv*, jclass, jlong direct3d,
                                                                        jint adapter, jint deviceType,
                                                                        jint surfaceFormat, jboolean windowed,
                                                                        jint multiSampleType) {
    return on<IDirect3D9>(direct3d, [&](IDirect3D9& d3d) {
        // The nullptr asks for no count of quality levels, so only the HRESULT answers.
        return d3d.CheckDeviceMultiSampleType(UINT(adapter), D3DDEVTYPE(deviceType), D3DFORMAT(surfaceFormat),
                                               fromjboolean(windowed), DWORD(multiSampleType), nullptr);
    });
}

}  // extern "C"
