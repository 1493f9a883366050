// The pass-through natives of quildx.IDirect3DDevice: one device call each,
// the state cache left alone. Natives that return an interface return its
// address (0 when Direct3D made none) and ignore the result; the others
// return the result.
#include <cstdint>
#include <optional>

#include "quildx/devicecontext.h"
#include "platform/support/jnisupport.h"
#include "quildx/jni/frame.h"
#include "quildx/jni/handles.h"

using namespace quildx;

namespace {

// Runs a call that hands out an interface and returns its address; the
// call's result is not reported.
template <class T, class Call>
jlong handout(jlong context, Call call) {
    // The device arrives by reference, and out starts null. When the call writes no interface,
    // tohandle gets null, and Java sees the same address as for none. The HRESULT of the wrapped
    // call is dropped here, so a zero address is the only sign of failure.
    return onvalue<IDirect3DDevice9, jlong>(context, [&](IDirect3DDevice9& device) {
        T* out = nullptr;
        // Each native's lambda fixes its own arguments and passes out as the last out-parameter,
        // so one helper serves swap chains, surfaces, buffers, textures and queries alike.
        call(&device, &out);
        return tohandle(out);
    });
}

// The rectangle at (x, y) of width x height, its far edges summed in 64 bits;
// none when an edge lies past what a RECT holds (so outside every surface).
std::optional<RECT> rectangle(jint x, jint y, jint width, jint height) {
    // Adding two jint values in 32 bits could overflow, which is undefined for signed integers, so
    // both sums are taken in 64 bits. For x = 2147483000 and width = 1000, right is 2147484000,
    // above the largest int32_t, 2147483647.
    const int64_t right = int64_t(x) + width, bottom = int64_t(y) + height;
    // A sum that fits comes back unchanged through int32_t, and one that does not comes back
    // changed, so that rectangle is refused. Negative widths pass: x = 10 with width = -20 gives
    // right = -10, which fits and is kept.
    if (right != int32_t(right) || bottom != int32_t(bottom)) return std::nullopt;
    // x and y are already 32-bit values, so only the two far edges needed the check.
    return RECT{x, y, int32_t(right), int32_t(bottom)};
}

// A shader's tokens: the array must hold its end token, so that the device
// never reads past the array looking for it.
template <class T>
jlong createshader(JNIEnv* env, jlong handle, jintArray tokens,
                   HRESULT (IDirect3DDevice9::*create)(const DWORD*, T**)) {
    return onvalue<IDirect3DDevice9, jlong>(handle, [&](IDirect3DDevice9& device) -> jlong {
        // A null array yields 0 and the device is not called.
        if (tokens == nullptr) return 0;
        // The length is read before the array is pinned, so the scan below makes no JNI call while
        // the elements are held.
        jsize length = env->GetArrayLength(tokens);
        T* out = nullptr;
        // JNI_ABORT releases the elements without copying anything back, which fits since the
        // tokens are only read.
        jnisupport::criticalpin<jint> pinned(env, tokens, JNI_ABORT);
        // A pin that yields no elements also yields 0, the same answer as a shader the device
        // refused.
        if (pinned.elements == nullptr) return 0;
        // jint and DWORD are both 32 bits, so each array element is one token word, read in place.
        const auto* words = reinterpret_cast<const DWORD*>(pinned.elements);
        bool ended = false;
        // The scan stops at the first end token. For a 5-word array whose last word is the end
        // token, ended turns true at i = 4. For an array with no end token, the loop runs all 5
        // words, ended stays false and the device is never called.
        for (jsize i = 0; i < length && !ended; ++i) ended = words[i] == D3DSHADER_END;
        // The creation result is ignored, as in handout: out stays null unless the device made a
        // shader.
        if (ended) (device.*create)(words, &out);
        // The pin is released only when pinned leaves scope, after create has returned, so the
        // device reads the tokens while they are still held.
        return tohandle(out);
    });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_TestCooperativeLevel(JNIEnv*, jclass, jlong context) {
    // The HRESULT goes back unchanged as the int.
    return on<IDirect3DDevice9>(context, [](IDirect3DDevice9& device) { return device.TestCooperativeLevel(); });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_GetSwapChain(JNIEnv*, jclass, jlong context, jint index) {
    // UINT(index) reinterprets a negative int, so -1 reaches the device as 4294967295.
    return handout<IDirect3DSwapChain9>(context, [&](auto* d, auto** out) { d->GetSwapChain(UINT(index), out); });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_GetRenderTarget(JNIEnv*, jclass, jlong context, jint index) {
    return handout<IDirect3DSurface9>(context,
                                      [&](auto* d, auto** out) { d->GetRenderTarget(DWORD(index), out); });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_CreateRenderTarget(JNIEnv*, jclass, jlong context, jint width,
                                                                       jint height, jint format, jint multiSample,
                                                                       jint multisampleQuality, jboolean lockable) {
    return handout<IDirect3DSurface9>(context, [&](auto* d, auto** out) {
        // The trailing nullptr asks for no shared handle, as in every create call below that ends
        // with nullptr.
        d->CreateRenderTarget(UINT(width), UINT(height), D3DFORMAT(format), DWORD(multiSample),
                              DWORD(multisampleQuality), fromjboolean(lockable), out, nullptr);
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_GetRenderTargetData(JNIEnv*, jclass, jlong context,
                                                                       jlong renderTarget, jlong destSurface) {
    return on<IDirect3DDevice9>(context, [&](IDirect3DDevice9& device) {
        // Zero handles are turned away with D3DERR_INVALIDCALL before any surface pointer is
        // formed from them.
        if (renderTarget == 0 || destSurface == 0) return D3DERR_INVALIDCALL;
        return device.GetRenderTargetData(fromhandle<IDirect3DSurface9>(renderTarget),
                                           fromhandle<IDirect3DSurface9>(destSurface));
    });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_CreateDepthStencilSurface(JNIEnv*, jclass, jlong context,
                                                                              jint width, jint height, jint format,
                                                                              jint multiSample,
                                                                              jint multisampleQuality,
                                                                              jboolean discard) {
    return handout<IDirect3DSurface9>(context, [&](auto* d, auto** out) {
        // fromjboolean turns the Java flag into the BOOL the device takes.
        d->CreateDepthStencilSurface(UINT(width), UINT(height), D3DFORMAT(format), DWORD(multiSample),
                                     DWORD(multisampleQuality), fromjboolean(discard), out, nullptr);
    });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_GetBackBuffer(JNIEnv*, jclass, jlong context, jint swapChain,
                                                                  jint backBuffer, jint type) {
    return handout<IDirect3DSurface9>(context, [&](auto* d, auto** out) {
        d->GetBackBuffer(UINT(swapChain), UINT(backBuffer), DWORD(type), out);
    });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_GetDepthStencilSurface(JNIEnv*, jclass, jlong context) {
    return handout<IDirect3DSurface9>(context, [&](auto* d, auto** out) { d->GetDepthStencilSurface(out); });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_CreateOffscreenPlainSurface(JNIEnv*, jclass, jlong context,
                                                                                jint width, jint height,
                                                                                jint format, jint pool) {
    return handout<IDirect3DSurface9>(context, [&](auto* d, auto** out) {
        d->CreateOffscreenPlainSurface(UINT(width), UINT(height), D3DFORMAT(format), D3DPOOL(pool), out, nullptr);
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_StretchRect(JNIEnv*, jclass, jlong context, jlong source,
                                                               jint sourceX, jint sourceY, jint sourceWidth,
                                                               jint sourceHeight, jlong dest, jint destX, jint destY,
                                                               jint destWidth, jint destHeight, jint filter) {
    return on<IDirect3DDevice9>(context, [&](IDirect3DDevice9& device) {
        // Both rectangles are built before any check. A none from either, or a zero surface
        // handle, gives D3DERR_INVALIDCALL. For sourceX = 0 and sourceWidth = 64, from spans 0 to
        // 64.
        const std::optional<RECT> from = rectangle(sourceX, sourceY, sourceWidth, sourceHeight);
        const std::optional<RECT> to = rectangle(destX, destY, destWidth, destHeight);
        if (source == 0 || dest == 0 || !from || !to) return D3DERR_INVALIDCALL;
        // &*from points into the optional, which lives until the lambda returns, so the pointer
        // stays valid for the whole call.
        return device.StretchRect(fromhandle<IDirect3DSurface9>(source), &*from, fromhandle<IDirect3DSurface9>(dest),
                                   &*to, DWORD(filter));
    });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_CreateVertexBuffer(JNIEnv*, jclass, jlong context, jint length,
                                                                       jint usage, jint fvf, jint pool) {
    return handout<IDirect3DVertexBuffer9>(context, [&](auto* d, auto** out) {
        d->CreateVertexBuffer(UINT(length), DWORD(usage), DWORD(fvf), D3DPOOL(pool), out, nullptr);
    });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_CreateVertexDeclaration(JNIEnv*, jclass, jlong context,
                                                                            jlong elementsAddress) {
    // A zero address returns 0 before handout runs, so the device is not reached at all.
    if (elementsAddress == 0) return 0;
    return handout<IDirect3DVertexDeclaration9>(context, [&](auto* d, auto** out) {
        // The elements are read in place at the given address.
        d->CreateVertexDeclaration(fromhandle<const D3DVERTEXELEMENT9>(elementsAddress), out);
    });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_CreateIndexBuffer(JNIEnv*, jclass, jlong context, jint length,
                                                                      jint usage, jint format, jint pool) {
    return handout<IDirect3DIndexBuffer9>(context, [&](auto* d, auto** out) {
        d->CreateIndexBuffer(UINT(length), DWORD(usage), D3DFORMAT(format), D3DPOOL(pool), out, nullptr);
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_DrawPrimitive(JNIEnv*, jclass, jlong context, jint primitiveType,
                                                                 jint startVertex, jint primitiveCount) {
    return on<IDirect3DDevice9>(context, [&](IDirect3DDevice9& device) {
        // The three ints are reinterpreted as unsigned, like the other counts in this file.
        return device.DrawPrimitive(DWORD(primitiveType), UINT(startVertex), UINT(primitiveCount));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_DrawIndexedPrimitive(JNIEnv*, jclass, jlong context,
                                                                        jint primitiveType, jint baseVertexIndex,
                                                                        jint minVertexIndex, jint numVertices,
                                                                        jint startIndex, jint primitiveCount) {
    return on<IDirect3DDevice9>(context, [&](IDirect3DDevice9& device) {
        // baseVertexIndex goes through signed because DrawIndexedPrimitive takes a signed base
        // that may move indices backwards. The other counts go as UINT.
        return device.DrawIndexedPrimitive(DWORD(primitiveType), baseVertexIndex, UINT(minVertexIndex),
                                            UINT(numVertices), UINT(startIndex), UINT(primitiveCount));
    });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_CreateTexture(JNIEnv*, jclass, jlong context, jint width,
                                                                  jint height, jint levels, jint usage, jint format,
                                                                  jint pool) {
    return handout<IDirect3DTexture9>(context, [&](auto* d, auto** out) {
        // A levels value of 0 asks Direct3D for the full chain of mip levels. Any other count goes
        // through as given.
        d->CreateTexture(UINT(width), UINT(height), UINT(levels), DWORD(usage), D3DFORMAT(format), D3DPOOL(pool), out,
                         nullptr);
    });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_CreateCubeTexture(JNIEnv*, jclass, jlong context,
                                                                      jint edgeLength, jint levels, jint usage,
                                                                      jint format, jint pool) {
    return handout<IDirect3DCubeTexture9>(context, [&](auto* d, auto** out) {
        d->CreateCubeTexture(UINT(edgeLength), UINT(levels), DWORD(usage), D3DFORMAT(format), D3DPOOL(pool), out,
                             nullptr);
    });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_CreateVolumeTexture(JNIEnv*, jclass, jlong context, jint width,
                                                                        jint height, jint depth, jint levels,
                                                                        jint usage, jint format, jint pool) {
    return handout<IDirect3DVolumeTexture9>(context, [&](auto* d, auto** out) {
        d->CreateVolumeTexture(UINT(width), UINT(height), UINT(depth), UINT(levels), DWORD(usage), D3DFORMAT(format),
                               D3DPOOL(pool), out, nullptr);
    });
}

// The one device call whose result travels as a long, sign-extended.
JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_UpdateTexture(JNIEnv*, jclass, jlong context,
                                                                  jlong sourceTexture, jlong destTexture) {
    // The HRESULT is widened to jlong with its sign kept. A failure code, negative as 32 bits,
    // stays negative as a long, and success codes keep their value.
    return jlong(on<IDirect3DDevice9>(context, [&](IDirect3DDevice9& device) {
        // Zero handles never reach UpdateTexture; they get D3DERR_INVALIDCALL instead.
        if (sourceTexture == 0 || destTexture == 0) return D3DERR_INVALIDCALL;
        return device.UpdateTexture(fromhandle<IDirect3DBaseTexture9>(sourceTexture),
                                    fromhandle<IDirect3DBaseTexture9>(destTexture));
    }));
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_CreateVertexShader(JNIEnv* env, jclass, jlong context,
                                                                       jintArray tokens) {
    // The member pointer picks which creation call the shared helper makes; the pixel-shader
    // native below passes the other one.
    return createshader(env, context, tokens, &IDirect3DDevice9::CreateVertexShader);
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_CreatePixelShader(JNIEnv* env, jclass, jlong context,
                                                                      jintArray tokens) {
    return createshader(env, context, tokens, &IDirect3DDevice9::CreatePixelShader);
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetPixelShaderConstantF(JNIEnv*, jclass, jlong context,
                                                                           jint startRegister, jlong dataAddress,
                                                                           jint vector4fCount) {
    return on<IDirect3DDevice9>(context, [&](IDirect3DDevice9& device) {
        // The count is in four-float registers, so the device reads 4 × vector4fCount floats from
        // the address. A count of 3 reads 12 floats into the registers from startRegister on.
        if (dataAddress == 0) return D3DERR_INVALIDCALL;
        return device.SetPixelShaderConstantF(UINT(startRegister), fromhandle<const float>(dataAddress),
                                               UINT(vector4fCount));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetVertexShaderConstantF(JNIEnv*, jclass, jlong context,
                                                                            jint startRegister, jlong dataAddress,
                                                                            jint vector4fCount) {
    return on<IDirect3DDevice9>(context, [&](IDirect3DDevice9& device) {
        if (dataAddress == 0) return D3DERR_INVALIDCALL;
        return device.SetVertexShaderConstantF(UINT(startRegister), fromhandle<const float>(dataAddress),
                                                UINT(vector4fCount));
    });
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DDevice_CreateEventQuery(JNIEnv*, jclass, jlong context) {
    // Only event queries are made here, because the query type is fixed.
    return handout<IDirect3DQuery9>(context,
                                    [&](auto* d, auto** out) { d->CreateQuery(D3DQUERYTYPE_EVENT, out); });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_Clear(JNIEnv*, jclass, jlong context, jint flags, jint colour,
                                                         jfloat z, jint stencil) {
    return on<IDirect3DDevice9>(context, [&](IDirect3DDevice9& device) {
        // A rectangle count of 0 with no rectangles clears the whole viewport. colour's bits pass
        // as they are, so -1 becomes all ones.
        return device.Clear(0, nullptr, DWORD(flags), DWORD(colour), z, DWORD(stencil));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_BeginScene(JNIEnv*, jclass, jlong context) {
    // Scene begin and end go straight to the device, so their pairing is left to the caller and
    // Direct3D.
    return on<IDirect3DDevice9>(context, [](IDirect3DDevice9& device) { return device.BeginScene(); });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_EndScene(JNIEnv*, jclass, jlong context) {
    return on<IDirect3DDevice9>(context, [](IDirect3DDevice9& device) { return device.EndScene(); });
}

// The matrix must hold its 16 floats before the device reads them.
JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetTransform(JNIEnv* env, jclass, jlong context, jint state,
                                                                jfloatArray matrix) {
    return on<IDirect3DDevice9>(context, [&](IDirect3DDevice9& device) {
        // A D3DMATRIX is 4 × 4 floats, so arrays shorter than 16 are refused. Longer arrays pass,
        // and only their first 16 floats are read.
        if (matrix == nullptr || env->GetArrayLength(matrix) < 16) return D3DERR_INVALIDCALL;
        jnisupport::criticalpin<jfloat> pinned(env, matrix, JNI_ABORT);
        // A failed pin reports E_OUTOFMEMORY, unlike the shader path, which reports 0.
        if (pinned.elements == nullptr) return E_OUTOFMEMORY;
        // The floats are read in place while pinned, and the pin is released after SetTransform
        // returns.
        return device.SetTransform(DWORD(state), reinterpret_cast<const D3DMATRIX*>(pinned.elements));
    });
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DDevice_SetLight(JNIEnv*, jclass, jlong context, jint index, jlong light) {
    return on<IDirect3DDevice9>(context, [&](IDirect3DDevice9& device) {
        // A zero light address is refused; otherwise the D3DLIGHT9 is read at that address.
        if (light == 0) return D3DERR_INVALIDCALL;
        return device.SetLight(DWORD(index), fromhandle<const D3DLIGHT9>(light));
    });
}

}  // extern "C"
