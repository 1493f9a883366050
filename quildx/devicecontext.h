// The device context: a Direct3D device paired with a cache of the state the
// Java renderer sets every frame, so that a request that changes nothing
// costs a comparison and no driver call.
#pragma once
#include <cstdint>

#include "platform/d3d9/d3d9.h"

namespace quildx {

using namespace d3d9;

struct StreamSource {
    IDirect3DVertexBuffer9* VertexBuffer;
    UINT OffsetInBytes;
    UINT Stride;
};

// The last value Direct3D accepted for each cached state, or its start value.
// Object pointers are kept without a reference and compared by address.
struct StateCache {
    static constexpr UINT RENDERSTATES = 210;
    static constexpr UINT RENDERTARGETS = 4;
    static constexpr UINT SAMPLERS = 8;
    static constexpr UINT SAMPLERSTATES = 14;
    static constexpr UINT STREAMS = 8;
    static constexpr UINT STAGES = 8;
    static constexpr UINT STAGESTATES = 33;
    static constexpr UINT LIGHTS = 8;

    IDirect3DSurface9* DepthStencilSurface;
    IDirect3DIndexBuffer9* Indices;
    IDirect3DPixelShader9* PixelShader;
    DWORD RenderStates[RENDERSTATES];
    IDirect3DSurface9* RenderTargets[RENDERTARGETS];
    DWORD SamplerStates[SAMPLERS][SAMPLERSTATES];
    RECT ScissorRect;
    StreamSource StreamSources[STREAMS];
    IDirect3DBaseTexture9* Textures[STAGES];
    DWORD TextureStageStates[STAGES][STAGESTATES];
    IDirect3DVertexDeclaration9* VertexDeclaration;
    IDirect3DVertexShader9* VertexShader;
    D3DVIEWPORT9 Viewport;
    DWORD LightEnables[LIGHTS];
};

struct DeviceContext {
    IDirect3DDevice9* Device;
    StateCache cache;
};

// The render states the cache starts with and pushes, ascending by id.
struct RenderStateStart {
    DWORD id;
    DWORD value;
};
extern const RenderStateStart RENDERSTATE_STARTS[103];
// The stage-state types the cache pushes for every stage, in order.
extern const DWORD STAGESTATE_TYPES[18];

// Writes the start values (viewport sized width x height, render targets and
// depth-stencil surface read back from the device), then pushes them all.
void ResetStateCache(StateCache& cache, IDirect3DDevice9* device, UINT width, UINT height);
// Pushes every cached value to the device in a fixed order, ignoring results.
void ApplyStateCache(IDirect3DDevice9* device, const StateCache& cache);

// The cached setters: S_OK without a device call when the request equals the
// cache; otherwise the device's result, cached when it is not a failure. An
// index outside the cache goes straight to the device, uncached.
HRESULT SetRenderTarget(DeviceContext& context, DWORD index, IDirect3DSurface9* surface);
HRESULT SetDepthStencilSurface(DeviceContext& context, IDirect3DSurface9* surface);
HRESULT SetStreamSource(DeviceContext& context, UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                        UINT stride);
HRESULT SetVertexDeclaration(DeviceContext& context, IDirect3DVertexDeclaration9* declaration);
HRESULT SetIndices(DeviceContext& context, IDirect3DIndexBuffer9* buffer);
HRESULT SetTexture(DeviceContext& context, DWORD stage, IDirect3DBaseTexture9* texture);
HRESULT SetTextureStageState(DeviceContext& context, DWORD stage, DWORD type, DWORD value);
HRESULT SetPixelShader(DeviceContext& context, IDirect3DPixelShader9* shader);
HRESULT SetVertexShader(DeviceContext& context, IDirect3DVertexShader9* shader);
HRESULT SetScissorRect(DeviceContext& context, const RECT& rect);
HRESULT SetViewport(DeviceContext& context, const D3DVIEWPORT9& viewport);
HRESULT SetRenderState(DeviceContext& context, DWORD state, DWORD value);
HRESULT SetSamplerState(DeviceContext& context, DWORD sampler, DWORD type, DWORD value);
HRESULT LightEnable(DeviceContext& context, DWORD index, BOOL enable);

}  // namespace quildx
