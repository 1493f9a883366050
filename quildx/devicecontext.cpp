// The state cache's start values, its reset and push, and the cached setters.
#include "quildx/devicecontext.h"

#include <cstring>
#include <type_traits>

namespace quildx {

namespace {

constexpr DWORD ONE = 0x3F800000;        // 1.0f
constexpr DWORD SIXTYFOUR = 0x42800000;  // 64.0f

// Compared and stored as raw words (a float by its bits, so -0.0 differs from
// 0.0): a record with padding would compare garbage.
template <class T>
HRESULT cached(T& entry, const T& request, auto&& call) {
    // D3DVIEWPORT9 is let through even though it holds floats, which the byte comparison then
    // compares by their bits; any other type with padding or floats fails to compile.
    static_assert(std::has_unique_object_representations_v<T> || std::is_same_v<T, D3DVIEWPORT9>);
    if (std::memcmp(&entry, &request, sizeof(T)) == 0) return S_OK;
    // A failed call leaves the entry unchanged, so repeating the same request reaches the device
    // again.
    HRESULT hr = call();
    if (SUCCEEDED(hr)) entry = request;
    return hr;
}

}  // namespace

// ZENABLE starts on whatever the present parameters ask for, LIGHTING off and
// POINTSIZE at 64.0f; the ids between these name no render state.
const RenderStateStart RENDERSTATE_STARTS[103] = {
    {7, 1}, {8, 3}, {9, 2}, {14, 1}, {15, 0}, {16, 1}, {19, 2}, {20, 1}, {22, 3}, {23, 4}, {24, 0}, {25, 8},
    {26, 0}, {27, 0}, {28, 0}, {29, 0}, {34, 0}, {35, 0}, {36, 0}, {37, ONE}, {38, ONE}, {48, 0}, {52, 0},
    {53, 1}, {54, 1}, {55, 1}, {56, 8}, {57, 0}, {58, 0xFFFFFFFF}, {59, 0xFFFFFFFF}, {60, 0xFFFFFFFF},
    {128, 0}, {129, 0}, {130, 0}, {131, 0}, {132, 0}, {133, 0}, {134, 0}, {135, 0}, {136, 1}, {137, 0},
    {139, 0}, {140, 0}, {141, 1}, {142, 1}, {143, 0}, {145, 1}, {146, 2}, {147, 0}, {148, 0}, {151, 0},
    {152, 0}, {154, SIXTYFOUR}, {155, ONE}, {156, 0}, {157, 0}, {158, ONE}, {159, 0}, {160, 0}, {161, 1},
    {162, 0xFFFFFFFF}, {163, 0}, {165, 0}, {166, SIXTYFOUR}, {167, 0}, {168, 15}, {170, 0}, {171, 1}, {172, 3},
    {173, 1}, {174, 0}, {175, 0}, {176, 0}, {178, ONE}, {179, ONE}, {180, 0}, {181, 0}, {182, ONE}, {183, 0},
    {184, 0}, {185, 0}, {186, 1}, {187, 1}, {188, 1}, {189, 8}, {190, 15}, {191, 15}, {192, 15},
    {193, 0xFFFFFFFF}, {194, 0}, {195, 0}, {198, 0}, {199, 0}, {200, 0}, {201, 0}, {202, 0}, {203, 0},
    {204, 0}, {205, 0}, {206, 0}, {207, 2}, {208, 1}, {209, 1},
};

// Every type here is below STAGESTATES (33), so ApplyStateCache stays inside each stage's row.
const DWORD STAGESTATE_TYPES[18] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 23, 24, 26, 27, 28, 32};

void ResetStateCache(StateCache& cache, IDirect3DDevice9* device, UINT width, UINT height) {
    // Zeroing first leaves every state the code below does not set at 0 and every object pointer
    // null.
    std::memset(&cache, 0, sizeof cache);
    // Every id in the table is below RENDERSTATES (210), so each write lands inside RenderStates.
    for (const RenderStateStart& r : RENDERSTATE_STARTS) cache.RenderStates[r.id] = r.value;
    // Sampler state types run from 1 to 13; entry 0 is never set or pushed.
    for (auto& sampler : cache.SamplerStates) {
        sampler[1] = sampler[2] = sampler[3] = 1;  // wrap
        sampler[5] = sampler[6] = 1;               // point filtering, no mipmaps
        sampler[10] = 1;                           // max anisotropy
    }
    for (DWORD stage = 0; stage < StateCache::STAGES; ++stage) {
        DWORD* s = cache.TextureStageStates[stage];
        s[1] = stage == 0 ? 4 : 1;  // modulate on stage 0, disabled after
        s[2] = 2;
        s[3] = 1;
        s[4] = stage == 0 ? 2 : 1;  // select the first argument on stage 0
        s[5] = 2;
        s[6] = 1;
        // Entry 11 starts at the stage's own number, 0 to 7.
        s[11] = stage;
        s[26] = s[27] = s[28] = 1;
    }
    // The viewport covers the full width by height from the top-left corner, with a depth range of
    // 0 to 1.
    cache.Viewport = {0, 0, width, height, 0.0f, 1.0f};
    // Read back without keeping a reference: the device holds its own.
    for (DWORD index = 0; index < StateCache::RENDERTARGETS; ++index) {
        // GetRenderTarget adds a reference and the Release drops it again, so only the address is
        // kept; a slot with no target stays null.
        device->GetRenderTarget(index, &cache.RenderTargets[index]);
        if (cache.RenderTargets[index]) cache.RenderTargets[index]->Release();
    }
    device->GetDepthStencilSurface(&cache.DepthStencilSurface);
    if (cache.DepthStencilSurface) cache.DepthStencilSurface->Release();
    // Pushing every value makes the device match the cache, which the cached setters rely on when
    // they skip a call.
    ApplyStateCache(device, cache);
}

void ApplyStateCache(IDirect3DDevice9* device, const StateCache& cache) {
    device->SetIndices(cache.Indices);
    device->SetPixelShader(cache.PixelShader);
    // Only the ids listed in RENDERSTATE_STARTS are sent; the other entries below 210 stay 0 in
    // the cache and are never pushed.
    for (const RenderStateStart& r : RENDERSTATE_STARTS) device->SetRenderState(r.id, cache.RenderStates[r.id]);
    for (DWORD index = 0; index < StateCache::RENDERTARGETS; ++index)
        device->SetRenderTarget(index, cache.RenderTargets[index]);
    // Type 0 is skipped, matching what ResetStateCache fills.
    for (DWORD sampler = 0; sampler < StateCache::SAMPLERS; ++sampler)
        for (DWORD type = 1; type < StateCache::SAMPLERSTATES; ++type)
            device->SetSamplerState(sampler, type, cache.SamplerStates[sampler][type]);
    device->SetScissorRect(&cache.ScissorRect);
    for (UINT stream = 0; stream < StateCache::STREAMS; ++stream) {
        const StreamSource& s = cache.StreamSources[stream];
        device->SetStreamSource(stream, s.VertexBuffer, s.OffsetInBytes, s.Stride);
    }
    for (DWORD stage = 0; stage < StateCache::STAGES; ++stage) device->SetTexture(stage, cache.Textures[stage]);
    for (DWORD stage = 0; stage < StateCache::STAGES; ++stage)
        for (DWORD type : STAGESTATE_TYPES)
            device->SetTextureStageState(stage, type, cache.TextureStageStates[stage][type]);
    device->SetVertexDeclaration(cache.VertexDeclaration);
    device->SetVertexShader(cache.VertexShader);
    device->SetViewport(&cache.Viewport);
    // Each light is pushed with its cached word, which is 0 (disabled) after a reset.
    for (DWORD index = 0; index < StateCache::LIGHTS; ++index) device->LightEnable(index, cache.LightEnables[index]);
}

HRESULT SetRenderTarget(DeviceContext& c, DWORD index, IDirect3DSurface9* surface) {
    // Indices past the cache go straight to the device and leave the cache unchanged.
    if (index >= StateCache::RENDERTARGETS) return c.Device->SetRenderTarget(index, surface);
    return cached(c.cache.RenderTargets[index], surface, [&] { return c.Device->SetRenderTarget(index, surface); });
}

HRESULT SetDepthStencilSurface(DeviceContext& c, IDirect3DSurface9* surface) {
    return cached(c.cache.DepthStencilSurface, surface, [&] { return c.Device->SetDepthStencilSurface(surface); });
}

HRESULT SetStreamSource(DeviceContext& c, UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    auto call = [&] { return c.Device->SetStreamSource(stream, buffer, offset, stride); };
    if (stream >= StateCache::STREAMS) return call();
    // Buffer, offset and stride are compared as one record, so a change to any one of them still
    // reaches the device.
    return cached(c.cache.StreamSources[stream], StreamSource{buffer, offset, stride}, call);
}

HRESULT SetVertexDeclaration(DeviceContext& c, IDirect3DVertexDeclaration9* declaration) {
    return cached(c.cache.VertexDeclaration, declaration,
                  [&] { return c.Device->SetVertexDeclaration(declaration); });
}

HRESULT SetIndices(DeviceContext& c, IDirect3DIndexBuffer9* buffer) {
    return cached(c.cache.Indices, buffer, [&] { return c.Device->SetIndices(buffer); });
}

HRESULT SetTexture(DeviceContext& c, DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage >= StateCache::STAGES) return c.Device->SetTexture(stage, texture);
    return cached(c.cache.Textures[stage], texture, [&] { return c.Device->SetTexture(stage, texture); });
}

HRESULT SetTextureStageState(DeviceContext& c, DWORD stage, DWORD type, DWORD value) {
    auto call = [&] { return c.Device->SetTextureStageState(stage, type, value); };
    if (stage >= StateCache::STAGES || type >= StateCache::STAGESTATES) return call();
    return cached(c.cache.TextureStageStates[stage][type], value, call);
}

HRESULT SetPixelShader(DeviceContext& c, IDirect3DPixelShader9* shader) {
    return cached(c.cache.PixelShader, shader, [&] { return c.Device->SetPixelShader(shader); });
}

HRESULT SetVertexShader(DeviceContext& c, IDirect3DVertexShader9* shader) {
    return cached(c.cache.VertexShader, shader, [&] { return c.Device->SetVertexShader(shader); });
}

HRESULT SetScissorRect(DeviceContext& c, const RECT& rect) {
    // All four edges are compared; the device receives a pointer to the caller's rect.
    return cached(c.cache.ScissorRect, rect, [&] { return c.Device->SetScissorRect(&rect); });
}

HRESULT SetViewport(DeviceContext& c, const D3DVIEWPORT9& viewport) {
    // The comparison covers MinZ and MaxZ as well as the rectangle, so a change in depth range
    // alone is still sent.
    return cached(c.cache.Viewport, viewport, [&] { return c.Device->SetViewport(&viewport); });
}

HRESULT SetRenderState(DeviceContext& c, DWORD state, DWORD value) {
    auto call = [&] { return c.Device->SetRenderState(state, value); };
    // States 210 and above reach the device on every call.
    if (state >= StateCache::RENDERSTATES) return call();
    return cached(c.cache.RenderStates[state], value, call);
}

HRESULT SetSamplerState(DeviceContext& c, DWORD sampler, DWORD type, DWORD value) {
    auto call = [&] { return c.Device->SetSamplerState(sampler, type, value); };
    // Sampler indices of 8 or more and types of 14 or more go straight to the device and are not
    // cached.
    if (sampler >= StateCache::SAMPLERS || type >= StateCache::SAMPLERSTATES) return call();
    return cached(c.cache.SamplerStates[sampler][type], value, call);
}

HRESULT LightEnable(DeviceContext& c, DWORD index, BOOL enable) {
    BOOL word = enable ? 1 : 0;
    auto call = [&] { return c.Device->LightEnable(index, word); };
    if (index >= StateCache::LIGHTS) return call();
    DWORD& entry = c.cache.LightEnables[index];
    // Any non-zero enable becomes 1 before it is compared and sent, so asking for 5 after 1 costs
    // no device call.
    return cached(entry, DWORD(word), call);
}

}  // namespace quildx
