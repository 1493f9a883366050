// Natives of the device context: creation (on quildx.IDirect3D), destruction,
// reset, additional swap chains, the indexed draw through the cached index
// buffer, and the cached setters.
#include <bit>
#include <memory>
#include <new>

#include "quildx/devicecontext.h"
#include "quildx/jni/frame.h"
#include "quildx/jni/handles.h"
#include "quildx/valueobjects.h"
#include "tavrin/peer/windowhandle.h"

using namespace quildx;

namespace {

// The "DeviceWindow" component of a present-parameters object; null when the
// object, its class, the field or the component is missing (a failed lookup
// leaves its exception pending).
jobject devicewindow(JNIEnv* env, jobject parameters) {
    // A null object has no window, so nothing is looked up.
    if (parameters == nullptr) return nullptr;
    // A null class means the lookup failed.
    jclass type = env->GetObjectClass(parameters);
    if (type == nullptr) return nullptr;
    jfieldID field = env->GetFieldID(type, "DeviceWindow", "Ljava/awt/Component;");
    if (field == nullptr) return nullptr;
    // The class reference is dropped once the field ID is held, since the ID stays usable while
    // the class is loaded.
    env->DeleteLocalRef(type);
    // The component comes back as a new local reference, or null when the field holds none.
    return env->GetObjectField(parameters, field);
}

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_quildx_IDirect3D_CreateDeviceContext(JNIEnv* env, jclass, jlong direct3d, jint adapter,
                                                                  jint deviceType, jobject focusWindow,
                                                                  jint behaviorFlags, jobject parameters) {
    // The setup failures (no device window, no focus handle, unreadable parameters) return
    // E_FAIL_WIDENED. A missing Direct3D object, a failed CreateDevice or a failed allocation
    // return 0.
    return guarded<jlong>(0, [&] {
        jobject window = devicewindow(env, parameters);
        if (window == nullptr) return E_FAIL_WIDENED;
        // The focus window's handle comes from the Java component; 0 means it has none.
        HWND focus = HWND(getWindowHandle(env, focusWindow));
        if (focus == 0) return E_FAIL_WIDENED;
        // The record starts zeroed, so any field ReadPresentParameters leaves alone stays 0.
        D3DPRESENT_PARAMETERS record{};
        record.hDeviceWindow = HWND(getWindowHandle(env, window));
        if (record.hDeviceWindow == 0) return E_FAIL_WIDENED;
        if (!ReadPresentParameters(env, record, parameters)) return E_FAIL_WIDENED;

        auto* d3d = fromhandle<IDirect3D9>(direct3d);
        IDirect3DDevice9* device = nullptr;
        // The !d3d test comes first, so CreateDevice is never called through a null pointer. On
        // failure no device exists, so nothing is released.
        if (!d3d || FAILED(d3d->CreateDevice(UINT(adapter), D3DDEVTYPE(deviceType), focus, DWORD(behaviorFlags),
                                             &record, &device)))
            return jlong(0);
        // The nothrow new yields null instead of throwing. The device just made is then released,
        // so it is not left alive with no owner.
        auto* context = new (std::nothrow) DeviceContext{};
        if (context == nullptr) {
            device->Release();
            return jlong(0);
        }
        // If any of these steps throws, the device and context are freed here and the exception
        // travels on to guarded.
        try {
            // The cache is sized from the record as CreateDevice left it, since Direct3D may fill
            // in back-buffer sizes given as 0.
            ResetStateCache(context->cache, device, record.BackBufferWidth, record.BackBufferHeight);
            // Device is stored only after the cache reset. A throw during the reset leaves the
            // device held only by the local pointer, which the catch releases.
            context->Device = device;
            // The record goes back to the Java object, carrying any values CreateDevice filled in.
            WritePresentParameters(env, record, parameters);
        } catch (...) {
            device->Release();
            delete context;
            throw;
        }
        // The context's address is the handle the IDirect3DDevice natives receive.
        return tohandle(context);
    });
}

JNIEXPORT void JNICALL Java_quildx_IDirect3DDevice_Destroy(JNIEnv*, jclass, jlong handle) {
    onvalue<DeviceContext, void>(handle, [](DeviceContext& context) {
        // The unique_ptr takes the context, so it is deleted when the lambda ends. That happens
        // after the device is released, and also if Release throws.
        std::unique_ptr<DeviceContext> owned(&context);
        // A context without a device skips the release.
        if (context.Device) context.Device->Release();
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_Reset(JNIEnv* env, jclass, jlong handle, jobject parameters) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        // Reset needs only the device window; no focus window is read here.
        jobject window = devicewindow(env, parameters);
        if (window == nullptr) return E_FAIL;
        D3DPRESENT_PARAMETERS record{};
        record.hDeviceWindow = HWND(getWindowHandle(env, window));
        if (record.hDeviceWindow == 0 || !ReadPresentParameters(env, record, parameters)) return E_FAIL;
        // hr is kept so it can be returned as is, success or failure.
        HRESULT hr = context.Device->Reset(&record);
        // The cache is rebuilt only after a successful reset, from the new back-buffer size. After
        // a failed reset it stays as it was.
        if (SUCCEEDED(hr)) ResetStateCache(context.cache, context.Device, record.BackBufferWidth, record.BackBufferHeight);
        return hr;
    });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_CreateAdditionalSwapChain(JNIEnv* env, jclass, jlong handle,
                                                                              jobject parameters) {
    return onvalue<DeviceContext, jlong>(handle, [&](DeviceContext& context) {
        jobject window = devicewindow(env, parameters);
        if (window == nullptr) return E_FAIL_WIDENED;
        D3DPRESENT_PARAMETERS record{};
        // Here the record is read first and the device window written after it, so the handle from
        // DeviceWindow is the one the swap chain gets.
        if (!ReadPresentParameters(env, record, parameters)) return E_FAIL_WIDENED;
        record.hDeviceWindow = HWND(getWindowHandle(env, window));
        if (record.hDeviceWindow == 0) return E_FAIL_WIDENED;
        IDirect3DSwapChain9* chain = nullptr;
        // A failed creation returns 0 and leaves the Java parameters unwritten.
        if (FAILED(context.Device->CreateAdditionalSwapChain(&record, &chain))) return jlong(0);
        // On success the record, as Direct3D left it, goes back to the Java object.
        WritePresentParameters(env, record, parameters);
        return tohandle(chain);
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_DrawIndexedPrimitiveIB(JNIEnv*, jclass, jlong handle,
                                                                          jlong indexBuffer, jint primitiveType,
                                                                          jint baseVertexIndex, jint minVertexIndex,
                                                                          jint numVertices, jint startIndex,
                                                                          jint primitiveCount) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        // The index buffer goes through the cached setter, so the cache records it before the
        // draw. SetIndices' own result is not checked, and the draw's result is returned.
        SetIndices(context, fromhandle<IDirect3DIndexBuffer9>(indexBuffer));
        return context.Device->DrawIndexedPrimitive(DWORD(primitiveType), baseVertexIndex, UINT(minVertexIndex),
                                                     UINT(numVertices), UINT(startIndex), UINT(primitiveCount));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetRenderTarget(JNIEnv*, jclass, jlong handle, jint index,
                                                                   jlong surface) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        // Each setter in this block goes through the state cache function with the context rather
        // than calling the device straight.
        return SetRenderTarget(context, DWORD(index), fromhandle<IDirect3DSurface9>(surface));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetDepthStencilSurface(JNIEnv*, jclass, jlong handle,
                                                                          jlong surface) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        return SetDepthStencilSurface(context, fromhandle<IDirect3DSurface9>(surface));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetStreamSource(JNIEnv*, jclass, jlong handle, jint stream,
                                                                   jlong vertexBuffer, jint offsetInBytes,
                                                                   jint stride) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        return SetStreamSource(context, UINT(stream), fromhandle<IDirect3DVertexBuffer9>(vertexBuffer),
                               UINT(offsetInBytes), UINT(stride));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetVertexDeclaration(JNIEnv*, jclass, jlong handle,
                                                                        jlong declaration) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        return SetVertexDeclaration(context, fromhandle<IDirect3DVertexDeclaration9>(declaration));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetIndices(JNIEnv*, jclass, jlong handle, jlong indexBuffer) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        return SetIndices(context, fromhandle<IDirect3DIndexBuffer9>(indexBuffer));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetTexture(JNIEnv*, jclass, jlong handle, jint stage,
                                                              jlong texture) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        return SetTexture(context, DWORD(stage), fromhandle<IDirect3DBaseTexture9>(texture));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetTextureStageState(JNIEnv*, jclass, jlong handle, jint stage,
                                                                        jint type, jint value) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        return SetTextureStageState(context, DWORD(stage), DWORD(type), DWORD(value));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetPixelShader(JNIEnv*, jclass, jlong handle, jlong shader) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        return SetPixelShader(context, fromhandle<IDirect3DPixelShader9>(shader));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetVertexShader(JNIEnv*, jclass, jlong handle, jlong shader) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        return SetVertexShader(context, fromhandle<IDirect3DVertexShader9>(shader));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetScissorRect(JNIEnv*, jclass, jlong handle, jint left, jint top,
                                                                  jint right, jint bottom) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        // The four ints are the edges themselves, not a width and height as in StretchRect's
        // rectangles.
        return SetScissorRect(context, RECT{left, top, right, bottom});
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetViewport(JNIEnv*, jclass, jlong handle, jint x, jint y,
                                                               jint width, jint height, jfloat minZ, jfloat maxZ) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        // x, y, width and height are reinterpreted as unsigned, so -1 becomes 4294967295.
        return SetViewport(context, D3DVIEWPORT9{DWORD(x), DWORD(y), DWORD(width), DWORD(height), minZ, maxZ});
    });
}

// Three names of one setter: the value's 32 bits whatever its Java type (an
// int, a float's bits, a boolean as 1 or 0). They arrive in different
// registers, so each name has its own entry.
JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetRenderState(JNIEnv*, jclass, jlong handle, jint state,
                                                                  jint value) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        return SetRenderState(context, DWORD(state), DWORD(value));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetRenderStateb(JNIEnv*, jclass, jlong handle, jint state,
                                                                   jboolean value) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        // A true value reaches the cache as 1 and false as 0.
        return SetRenderState(context, DWORD(state), DWORD(fromjboolean(value)));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetRenderStatef(JNIEnv*, jclass, jlong handle, jint state,
                                                                   jfloat value) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        // bit_cast keeps the float's bits, so 1.0f travels as 0x3F800000, the IEEE 754 pattern for
        // one.
        return SetRenderState(context, DWORD(state), std::bit_cast<DWORD>(value));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetSamplerState(JNIEnv*, jclass, jlong handle, jint sampler,
                                                                   jint type, jint value) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        return SetSamplerState(context, DWORD(sampler), DWORD(type), DWORD(value));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_LightEnable(JNIEnv*, jclass, jlong handle, jint index,
                                                               jboolean enable) {
    return on<DeviceContext>(handle, [&](DeviceContext& context) {
        // The flag is converted to the BOOL that LightEnable takes.
        return LightEnable(context, DWORD(index), fromjboolean(enable));
    });
}

}  // extern "C"
