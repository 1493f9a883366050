// The device: its implicit swap chain and depth buffer, the state its setters
// change (with the driver's own defaults, which are not the binding's start
// values), resource creation, copies between surfaces, clears and draws.
#include <algorithm>
#include <cmath>

#include "platform/d3d9/internal.h"

namespace d3d9::standin {

namespace {

// The bit pattern of the float is stored, because render state values are DWORDs.
constexpr DWORD ONE = 0x3F800000;  // 1.0f
// Also a float's bits kept as a DWORD, for the one default in the table that uses it.
constexpr DWORD SIXTYFOUR = 0x42800000;

// The render states the device knows, with the driver's defaults. ZENABLE's
// default follows the automatic depth buffer and is set on creation.
struct renderstatedefault {
    DWORD id, value;
};
// One entry per accepted id: SetRenderState rejects any id missing here, and build copies every
// value into the state before overriding id 7.
constexpr renderstatedefault RENDERSTATES[] = {
    {7, 0}, {8, 3}, {9, 2}, {14, 1}, {15, 0}, {16, 1}, {19, 2}, {20, 1}, {22, 3}, {23, 4}, {24, 0}, {25, 8},
    {26, 0}, {27, 0}, {28, 0}, {29, 0}, {34, 0}, {35, 0}, {36, 0}, {37, ONE}, {38, ONE}, {48, 0}, {52, 0},
    {53, 1}, {54, 1}, {55, 1}, {56, 8}, {57, 0}, {58, 0xFFFFFFFF}, {59, 0xFFFFFFFF}, {60, 0xFFFFFFFF},
    {128, 0}, {129, 0}, {130, 0}, {131, 0}, {132, 0}, {133, 0}, {134, 0}, {135, 0}, {136, 1},
    {137, 1},  // lighting on, unlike the binding's start value
    {139, 0}, {140, 0}, {141, 1}, {142, 1}, {143, 0}, {145, 1}, {146, 2}, {147, 0}, {148, 0}, {151, 0},
    {152, 0},
    {154, ONE},  // point size 1.0
    {155, ONE}, {156, 0}, {157, 0}, {158, ONE}, {159, 0}, {160, 0}, {161, 1}, {162, 0xFFFFFFFF}, {163, 0},
    {165, 0}, {166, SIXTYFOUR}, {167, 0}, {168, 15}, {170, 0}, {171, 1}, {172, 3}, {173, 1}, {174, 0},
    {175, 0}, {176, 0}, {178, ONE}, {179, ONE}, {180, 0}, {181, 0}, {182, ONE}, {183, 0}, {184, 0}, {185, 0},
    {186, 1}, {187, 1}, {188, 1}, {189, 8}, {190, 15}, {191, 15}, {192, 15}, {193, 0xFFFFFFFF}, {194, 0},
    {195, 0}, {198, 0}, {199, 0}, {200, 0}, {201, 0}, {202, 0}, {203, 0}, {204, 0}, {205, 0}, {206, 0},
    {207, 2}, {208, 1}, {209, 1},
};

// A linear scan over the table, about a hundred entries, on each SetRenderState call.
bool isrenderstate(DWORD id) {
    return std::any_of(std::begin(RENDERSTATES), std::end(RENDERSTATES), [&](auto& r) { return r.id == id; });
}

// Accepts types 1 to 11, 22 to 24, 26 to 28 and 32; 25, for example, gets D3DERR_INVALIDCALL.
bool isstagestate(DWORD type) {
    return (type >= 1 && type <= 11) || (type >= 22 && type <= 24) || (type >= 26 && type <= 28) || type == 32;
}

// Counts the halvings of the largest edge down to 1, plus one for the top level. For 256 × 64 that
// is 9 levels (256, 128, …, 2, 1); a request of 0 or more than 9 gives 9, while a request of 3
// gives 3.
UINT levelsfor(UINT levels, UINT width, UINT height, UINT depth = 1) {
    UINT full = 1;
    for (UINT edge = std::max({width, height, depth}); edge > 1; edge >>= 1) ++full;
    return levels == 0 || levels > full ? full : levels;
}

// The limit is inclusive and a zero edge is rejected, so with 4096 a 4096 × 1 surface passes and
// 4097 × 1 does not.
bool validsize(UINT width, UINT height, UINT limit = 4096) {
    return width > 0 && height > 0 && width <= limit && height <= limit;
}

// Render target and depth-stencil textures are never lockable. Otherwise only the DEFAULT pool
// needs DYNAMIC, so MANAGED, SYSTEMMEM and SCRATCH textures lock.
bool texturelockable(DWORD usage, D3DPOOL pool) {
    if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return false;
    return pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC);
}

// D3DPOOL is unsigned, so this admits exactly 0 to 3.
bool validpool(D3DPOOL pool) { return pool <= D3DPOOL_SCRATCH; }

// Hands the caller the reference it will release: a new object's initial reference, or one taken
// by an AddRef just before the call.
template <class T>
HRESULT handout(T* object, T** out) {
    *out = object;
    return S_OK;
}

// Copies a rectangle between two surfaces of one format, scaling by nearest
// texel when the sizes differ.
void copyrect(Surface& source, const RECT& from, Surface& dest, const RECT& to) {
    // Uses the source's bytes per pixel for both sides, so callers must pass surfaces of one
    // format, as StretchRect checks.
    UINT bpp = bytesperpixel(source.format);
    int32_t sw = from.right - from.left, sh = from.bottom - from.top;
    int32_t dw = to.right - to.left, dh = to.bottom - to.top;
    for (int32_t y = 0; y < dh; ++y) {
        // Nearest texel with a 64-bit product to avoid overflow: a 4-wide source into an 8-wide
        // destination reads columns 0, 0, 1, 1, 2, 2, 3, 3.
        int32_t sy = from.top + int32_t(int64_t(y) * sh / dh);
        for (int32_t x = 0; x < dw; ++x) {
            int32_t sx = from.left + int32_t(int64_t(x) * sw / dw);
            std::memcpy(dest.row(UINT(to.top + y)) + size_t(to.left + x) * bpp, source.row(UINT(sy)) + size_t(sx) * bpp,
                        bpp);
        }
    }
}

// True when the rectangle is non-empty and lies within the surface, with right and bottom allowed
// to equal the width and height.
bool inside(const RECT& r, const Surface& s) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= int32_t(s.width) &&
           r.bottom <= int32_t(s.height);
}

class Device final : public platform::com::refcounted<IDirect3DDevice9> {
public:
    // caps and the display mode are copied here, so later changes to the adapter list do not reach
    // this device. The IDirect3D9 reference taken here is released in the destructor, which keeps
    // it alive as long as the device.
    Device(IDirect3D9* direct3d, const adapter& adapter, HWND focus, const D3DPRESENT_PARAMETERS& parameters)
        : direct3d(direct3d), caps(adapter.caps), desktop(adapter.mode), focus(focus) {
        direct3d->AddRef();
        build(parameters);
    }

    // Public so state() can expose it. build expects it freshly value-initialized, by this
    // initializer at construction or by teardown before a Reset.
    devicestate st{};

    // IDirect3DDevice9

    HRESULT TestCooperativeLevel() override { return enter("Device.TestCooperativeLevel", this); }

    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override {
        std::vector<uint64_t> args;
        if (parameters)
            args.insert(args.end(), {parameters->BackBufferWidth, parameters->BackBufferHeight,
                                     parameters->hDeviceWindow});
        // The parameters are logged before the null check, so a null record is logged with no
        // words and then rejected.
        if (HRESULT hr = enterwords("Device.Reset", this, std::move(args)); FAILED(hr)) return hr;
        if (!parameters) return D3DERR_INVALIDCALL;
        // completeparameters runs before teardown, so when it fails the old swap chain, depth
        // surface and state all stay in place.
        if (HRESULT hr = completeparameters(*parameters, focus, desktop); FAILED(hr)) return hr;
        // After a Reset every binding is dropped and the driver defaults return, and resources
        // bound before must be set again.
        teardown();
        build(*parameters);
        return S_OK;
    }

    HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* parameters, IDirect3DSwapChain9** out) override {
        std::vector<uint64_t> args;
        if (parameters)
            args.insert(args.end(), {parameters->BackBufferWidth, parameters->BackBufferHeight,
                                     parameters->hDeviceWindow});
        if (HRESULT hr = enterwords("Device.CreateAdditionalSwapChain", this, std::move(args)); FAILED(hr))
            return hr;
        // Only windowed chains are accepted; the device keeps no reference, so the caller's handle
        // is the only one.
        if (!parameters || !out || !parameters->Windowed) return D3DERR_INVALIDCALL;
        if (HRESULT hr = completeparameters(*parameters, focus, desktop); FAILED(hr)) return hr;
        return handout<IDirect3DSwapChain9>(new SwapChain(*parameters), out);
    }

    HRESULT GetSwapChain(UINT index, IDirect3DSwapChain9** out) override {
        if (HRESULT hr = enter("Device.GetSwapChain", this, index); FAILED(hr)) return hr;
        if (index != 0 || !out) return D3DERR_INVALIDCALL;
        // The extra reference is the caller's to release; the device keeps its own for the
        // implicit chain.
        chain->AddRef();
        return handout<IDirect3DSwapChain9>(chain, out);
    }

    HRESULT GetBackBuffer(UINT swapChain, UINT index, DWORD type, IDirect3DSurface9** out) override {
        if (HRESULT hr = enter("Device.GetBackBuffer", this, swapChain, index, type); FAILED(hr)) return hr;
        if (swapChain != 0 || !out) return D3DERR_INVALIDCALL;
        // Only chain 0 exists; the index and type are checked by the chain itself.
        return chain->GetBackBuffer(index, type, out);
    }

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** out, void** shared) override {
        if (HRESULT hr = enter("Device.CreateTexture", this, width, height, levels, usage, format, pool, shared);
            FAILED(hr))
            return hr;
        // A non-null shared is refused, and depth formats cannot be textures. Both edges are
        // bounded by MaxTextureWidth.
        if (!out || shared || !validsize(width, height, caps.MaxTextureWidth) || !validpool(pool) ||
            bytesperpixel(format) == 0 || isdepthformat(format))
            return D3DERR_INVALIDCALL;
        std::vector<Surface*> surfaces;
        // Each level halves both edges, floored at 1: for 256 × 64 with 9 levels, level 7 is 2 × 1
        // and level 8 is 1 × 1.
        for (UINT l = 0, n = levelsfor(levels, width, height); l < n; ++l)
            surfaces.push_back(new Surface(std::max(1u, width >> l), std::max(1u, height >> l), format, usage, pool,
                                           texturelockable(usage, pool)));
        return handout<IDirect3DTexture9>(new Texture(std::move(surfaces), pool), out);
    }

    HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DVolumeTexture9** out, void** shared) override {
        if (HRESULT hr = enter("Device.CreateVolumeTexture", this, width, height, depth, levels, usage, format, pool,
                               shared);
            FAILED(hr))
            return hr;
        UINT extent = caps.MaxVolumeExtent;
        // Usage must be 0, so volumes cannot be render targets or dynamic; all three edges are
        // bounded by MaxVolumeExtent.
        if (!out || shared || !validsize(width, height, extent) || depth == 0 || depth > extent || !validpool(pool) ||
            bytesperpixel(format) == 0 || isdepthformat(format) || usage != 0)
            return D3DERR_INVALIDCALL;
        std::vector<std::unique_ptr<Volume>> volumes;
        for (UINT l = 0, n = levelsfor(levels, width, height, depth); l < n; ++l)
            volumes.push_back(std::make_unique<Volume>(std::max(1u, width >> l), std::max(1u, height >> l),
                                                       std::max(1u, depth >> l), format));
        return handout<IDirect3DVolumeTexture9>(new VolumeTexture(std::move(volumes), pool), out);
    }

    HRESULT CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** out, void** shared) override {
        if (HRESULT hr = enter("Device.CreateCubeTexture", this, edgeLength, levels, usage, format, pool, shared);
            FAILED(hr))
            return hr;
        if (!out || shared || !validsize(edgeLength, edgeLength, caps.MaxTextureWidth) || !validpool(pool) ||
            bytesperpixel(format) == 0 || isdepthformat(format))
            return D3DERR_INVALIDCALL;
        // The surfaces are stored face by face, all n levels of face 0 before face 1, so face f's
        // level l sits at index f × n + l. That is why n goes to CubeTexture.
        UINT n = levelsfor(levels, edgeLength, edgeLength);
        std::vector<Surface*> surfaces;
        for (UINT face = 0; face < 6; ++face)
            for (UINT l = 0; l < n; ++l)
                surfaces.push_back(new Surface(std::max(1u, edgeLength >> l), std::max(1u, edgeLength >> l), format,
                                               usage, pool, texturelockable(usage, pool)));
        return handout<IDirect3DCubeTexture9>(new CubeTexture(std::move(surfaces), n), out);
    }

    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** out,
                               void** shared) override {
        if (HRESULT hr = enter("Device.CreateVertexBuffer", this, length, usage, fvf, pool, shared); FAILED(hr))
            return hr;
        // maxbufferbytes bounds the length in bytes; the FVF and usage are logged but not checked.
        if (!out || shared || length == 0 || length > maxbufferbytes || !validpool(pool)) return D3DERR_INVALIDCALL;
        return handout<IDirect3DVertexBuffer9>(new VertexBuffer("VertexBuffer", length), out);
    }

    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** out,
                              void** shared) override {
        if (HRESULT hr = enter("Device.CreateIndexBuffer", this, length, usage, format, pool, shared); FAILED(hr))
            return hr;
        // Besides the shared checks of CreateVertexBuffer, the format must be one of the two index
        // formats.
        if (!out || shared || length == 0 || length > maxbufferbytes || !validpool(pool) ||
            (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
            return D3DERR_INVALIDCALL;
        return handout<IDirect3DIndexBuffer9>(new IndexBuffer("IndexBuffer", length), out);
    }

    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, DWORD multiSample,
                               DWORD multisampleQuality, BOOL lockable, IDirect3DSurface9** out,
                               void** shared) override {
        if (HRESULT hr = enter("Device.CreateRenderTarget", this, width, height, format, multiSample,
                               multisampleQuality, lockable, shared);
            FAILED(hr))
            return hr;
        // Only back buffer formats can be render targets; the multisample values are logged but
        // not checked, and lockable decides whether the surface locks.
        if (!out || shared || !validsize(width, height, maxsurfaceedge) || !isbackbufferformat(format))
            return D3DERR_INVALIDCALL;
        return handout<IDirect3DSurface9>(
            new Surface(width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, lockable != 0), out);
    }

    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, DWORD multiSample,
                                      DWORD multisampleQuality, BOOL discard, IDirect3DSurface9** out,
                                      void** shared) override {
        if (HRESULT hr = enter("Device.CreateDepthStencilSurface", this, width, height, format, multiSample,
                               multisampleQuality, discard, shared);
            FAILED(hr))
            return hr;
        // Depth-stencil surfaces never lock, and the discard flag is only logged.
        if (!out || shared || !validsize(width, height, maxsurfaceedge) || !isdepthformat(format))
            return D3DERR_INVALIDCALL;
        return handout<IDirect3DSurface9>(
            new Surface(width, height, format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, false), out);
    }

    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** out, void** shared) override {
        if (HRESULT hr = enter("Device.CreateOffscreenPlainSurface", this, width, height, format, pool, shared);
            FAILED(hr))
            return hr;
        // Plain surfaces always lock; the MANAGED pool is refused.
        if (!out || shared || !validsize(width, height, maxsurfaceedge) || bytesperpixel(format) == 0 ||
            isdepthformat(format) || !validpool(pool) || pool == D3DPOOL_MANAGED)
            return D3DERR_INVALIDCALL;
        return handout<IDirect3DSurface9>(new Surface(width, height, format, 0, pool, true), out);
    }

    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** out) override {
        std::vector<D3DVERTEXELEMENT9> copy;
        // At most 65 elements are read, the terminator included, and stop at the first terminator.
        // The copy is made before enter so the log records how many elements were read.
        for (size_t i = 0; elements && i <= 64; ++i) {
            copy.push_back(elements[i]);
            if (elements[i].Stream == 0xFF && elements[i].Type == D3DDECLTYPE_UNUSED) break;
        }
        if (HRESULT hr = enter("Device.CreateVertexDeclaration", this, elements, copy.size()); FAILED(hr)) return hr;
        // A list with no terminator in its first 65 elements, or a null pointer, which reads
        // nothing, fails here after being logged.
        bool ended = !copy.empty() && copy.back().Stream == 0xFF && copy.back().Type == D3DDECLTYPE_UNUSED;
        if (!out || !ended) return D3DERR_INVALIDCALL;
        return handout<IDirect3DVertexDeclaration9>(new VertexDeclaration(std::move(copy)), out);
    }

    HRESULT CreateVertexShader(const DWORD* tokens, IDirect3DVertexShader9** out) override {
        return createshader("Device.CreateVertexShader", D3DVS_VERSION_MASK, tokens, out);
    }

    HRESULT CreatePixelShader(const DWORD* tokens, IDirect3DPixelShader9** out) override {
        return createshader("Device.CreatePixelShader", D3DPS_VERSION_MASK, tokens, out);
    }

    HRESULT CreateQuery(DWORD type, IDirect3DQuery9** out) override {
        if (HRESULT hr = enter("Device.CreateQuery", this, type); FAILED(hr)) return hr;
        if (type != D3DQUERYTYPE_EVENT) return D3DERR_NOTAVAILABLE;
        // A null out only asks whether event queries are supported, and returns S_OK without
        // making one.
        if (!out) return S_OK;  // only asks whether the type is supported
        return handout<IDirect3DQuery9>(new EventQuery(), out);
    }

    HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* dest) override {
        if (HRESULT hr = enter("Device.UpdateTexture", this, source, dest); FAILED(hr)) return hr;
        // dynamic_cast limits this to plain textures: a cube or volume texture, or null, fails the
        // check below.
        auto* from = dynamic_cast<Texture*>(source);
        auto* to = dynamic_cast<Texture*>(dest);
        // Only SYSTEMMEM to DEFAULT copies are accepted, between two distinct textures.
        if (!from || !to || from == to || from->pool != D3DPOOL_SYSTEMMEM || to->pool != D3DPOOL_DEFAULT)
            return D3DERR_INVALIDCALL;
        // The destination's top level matches one of the source's levels.
        size_t skip = 0;
        while (skip < from->levels.size() && from->levels[skip]->width != to->levels[0]->width) ++skip;
        // Example: a 9-level 256-wide source and a 7-level 64-wide destination give skip = 2, and
        // 2 + 7 = 9 fits. If no source level has the destination's top width, skip equals the
        // source's level count and the call fails.
        if (skip + to->levels.size() > from->levels.size()) return D3DERR_INVALIDCALL;
        // Every level pair is checked before any data moves, so a mismatch leaves the destination
        // unchanged.
        for (size_t l = 0; l < to->levels.size(); ++l) {
            Surface& s = *from->levels[skip + l];
            Surface& d = *to->levels[l];
            if (s.format != d.format || s.width != d.width || s.height != d.height) return D3DERR_INVALIDCALL;
        }
        for (size_t l = 0; l < to->levels.size(); ++l) to->levels[l]->bits = from->levels[skip + l]->bits;
        return S_OK;
    }

    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) override {
        if (HRESULT hr = enter("Device.GetRenderTargetData", this, renderTarget, dest); FAILED(hr)) return hr;
        auto* from = static_cast<Surface*>(renderTarget);
        auto* to = static_cast<Surface*>(dest);
        // Only whole-surface copies from a render target into SYSTEMMEM memory of the same format
        // and size are accepted.
        if (!from || !to || !(from->usage & D3DUSAGE_RENDERTARGET) || to->pool != D3DPOOL_SYSTEMMEM ||
            from->format != to->format || from->width != to->width || from->height != to->height)
            return D3DERR_INVALIDCALL;
        to->bits = from->bits;
        return S_OK;
    }

    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const RECT* destRect, DWORD filter) override {
        std::vector<uint64_t> args{word(source)};
        append(args, sourceRect);
        args.push_back(word(dest));
        append(args, destRect);
        args.push_back(filter);
        if (HRESULT hr = enterwords("Device.StretchRect", this, std::move(args)); FAILED(hr)) return hr;
        auto* from = static_cast<Surface*>(source);
        auto* to = static_cast<Surface*>(dest);
        // The same surface may not be both source and destination, and the formats must match
        // because copyrect uses one pixel size for both.
        if (!from || !to || from == to || from->format != to->format) return D3DERR_INVALIDCALL;
        RECT fromall{0, 0, int32_t(from->width), int32_t(from->height)};
        RECT toall{0, 0, int32_t(to->width), int32_t(to->height)};
        // A null rectangle stands for the whole surface; differing sizes between the two
        // rectangles are scaled by nearest texel.
        const RECT& f = sourceRect ? *sourceRect : fromall;
        const RECT& t = destRect ? *destRect : toall;
        if (!inside(f, *from) || !inside(t, *to)) return D3DERR_INVALIDCALL;
        copyrect(*from, f, *to, t);
        return S_OK;
    }

    HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, DWORD colour, float z, DWORD stencil) override {
        if (HRESULT hr = enter("Device.Clear", this, count, rects, flags, colour, z, stencil); FAILED(hr)) return hr;
        // count and rects must both be given or both be absent; the fills below always cover whole
        // surfaces.
        if ((count != 0) != (rects != nullptr)) return D3DERR_INVALIDCALL;
        if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !st.depthstencil) return D3DERR_INVALIDCALL;
        // Only render target 0 is cleared; with no target bound the colour is skipped without
        // error.
        if ((flags & D3DCLEAR_TARGET) && st.rendertargets[0]) fill(*static_cast<Surface*>(st.rendertargets[0]), colour);
        if ((flags & D3DCLEAR_ZBUFFER) && st.depthstencil)
            fill(*static_cast<Surface*>(st.depthstencil), std::bit_cast<DWORD>(z));
        return S_OK;
    }

    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override {
        if (HRESULT hr = enter("Device.SetRenderTarget", this, index, surface); FAILED(hr)) return hr;
        // Slot 0 cannot be emptied, and only surfaces created with RENDERTARGET usage are
        // accepted. With the default caps the bound is min(4, 4) = 4.
        if (index >= std::min<DWORD>(caps.NumSimultaneousRTs, RENDERTARGETS) || (index == 0 && !surface) ||
            (surface && !(static_cast<Surface*>(surface)->usage & D3DUSAGE_RENDERTARGET)))
            return D3DERR_INVALIDCALL;
        // hold replaces the slot's object; teardown empties slots through the same helper.
        hold(st.rendertargets[index], surface);
        return S_OK;
    }

    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** out) override {
        if (HRESULT hr = enter("Device.GetRenderTarget", this, index); FAILED(hr)) return hr;
        // An index past the slots and an empty slot are reported alike.
        if (!out || index >= RENDERTARGETS || !st.rendertargets[index]) return D3DERR_NOTAVAILABLE;
        st.rendertargets[index]->AddRef();
        return handout(st.rendertargets[index], out);
    }

    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override {
        if (HRESULT hr = enter("Device.SetDepthStencilSurface", this, surface); FAILED(hr)) return hr;
        // Null unbinds the depth surface, and Clear then rejects ZBUFFER and STENCIL.
        if (surface && !(static_cast<Surface*>(surface)->usage & D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
        hold(st.depthstencil, surface);
        return S_OK;
    }

    HRESULT GetDepthStencilSurface(IDirect3DSurface9** out) override {
        if (HRESULT hr = enter("Device.GetDepthStencilSurface", this); FAILED(hr)) return hr;
        if (!out || !st.depthstencil) return D3DERR_NOTAVAILABLE;
        st.depthstencil->AddRef();
        return handout(st.depthstencil, out);
    }

    HRESULT BeginScene() override {
        if (HRESULT hr = enter("Device.BeginScene", this); FAILED(hr)) return hr;
        // Scenes cannot nest: a second BeginScene before EndScene fails, as does EndScene with no
        // open scene.
        if (st.inscene) return D3DERR_INVALIDCALL;
        st.inscene = true;
        return S_OK;
    }

    HRESULT EndScene() override {
        if (HRESULT hr = enter("Device.EndScene", this); FAILED(hr)) return hr;
        if (!st.inscene) return D3DERR_INVALIDCALL;
        st.inscene = false;
        return S_OK;
    }

    HRESULT SetTransform(DWORD state, const D3DMATRIX* matrix) override {
        std::vector<uint64_t> args{state};
        // Logged as the state number followed by the matrix's 16 floats as words; the state number
        // itself is not range-checked.
        if (matrix)
            for (float f : matrix->m) args.push_back(word(f));
        if (HRESULT hr = enterwords("Device.SetTransform", this, std::move(args)); FAILED(hr)) return hr;
        if (!matrix) return D3DERR_INVALIDCALL;
        st.transforms[state] = *matrix;
        return S_OK;
    }

    HRESULT SetViewport(const D3DVIEWPORT9* v) override {
        std::vector<uint64_t> args;
        if (v) args = {v->X, v->Y, v->Width, v->Height, word(v->MinZ), word(v->MaxZ)};
        if (HRESULT hr = enterwords("Device.SetViewport", this, std::move(args)); FAILED(hr)) return hr;
        // Comparisons with NaN are false, so a NaN MinZ or MaxZ is rejected; X, Y, Width and
        // Height are stored unchecked.
        if (!v || !(v->MinZ >= 0.0f && v->MinZ <= 1.0f && v->MaxZ >= 0.0f && v->MaxZ <= 1.0f))
            return D3DERR_INVALIDCALL;
        st.viewport = *v;
        return S_OK;
    }

    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override {
        std::vector<uint64_t> args{index};
        if (light) {
            float members[25];
            // Copies the 25 floats from Diffuse to Phi in one go, which the layout asserts on
            // D3DLIGHT9 make exact.
            std::memcpy(members, &light->Diffuse, sizeof members);
            args.push_back(light->Type);
            for (float f : members) args.push_back(word(f));
        }
        if (HRESULT hr = enterwords("Device.SetLight", this, std::move(args)); FAILED(hr)) return hr;
        // Only types 1 to 3 are stored; the index is not bounded.
        if (!light || light->Type < 1 || light->Type > 3) return D3DERR_INVALIDCALL;
        st.lights[index] = *light;
        return S_OK;
    }

    HRESULT LightEnable(DWORD index, BOOL enable) override {
        if (HRESULT hr = enter("Device.LightEnable", this, index, enable); FAILED(hr)) return hr;
        // Any index is accepted, and every nonzero enable is stored as true.
        st.lightenables[index] = enable != 0;
        return S_OK;
    }

    HRESULT SetRenderState(DWORD state, DWORD value) override {
        if (HRESULT hr = enter("Device.SetRenderState", this, state, value); FAILED(hr)) return hr;
        if (!isrenderstate(state)) return D3DERR_INVALIDCALL;
        st.renderstates[state] = value;
        return S_OK;
    }

    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override {
        if (HRESULT hr = enter("Device.SetTexture", this, stage, texture); FAILED(hr)) return hr;
        // A null texture unbinds the stage.
        if (stage >= SAMPLERS) return D3DERR_INVALIDCALL;
        hold(st.textures[stage], texture);
        return S_OK;
    }

    HRESULT SetTextureStageState(DWORD stage, DWORD type, DWORD value) override {
        if (HRESULT hr = enter("Device.SetTextureStageState", this, stage, type, value); FAILED(hr)) return hr;
        if (stage >= STAGES || !isstagestate(type)) return D3DERR_INVALIDCALL;
        // The value itself is stored unchecked; only the stage and type are validated.
        st.stagestates[stage][type] = value;
        return S_OK;
    }

    HRESULT SetSamplerState(DWORD sampler, DWORD type, DWORD value) override {
        if (HRESULT hr = enter("Device.SetSamplerState", this, sampler, type, value); FAILED(hr)) return hr;
        if (sampler >= SAMPLERS || type < 1 || type >= SAMPLERSTATE_LIMIT) return D3DERR_INVALIDCALL;
        st.samplerstates[sampler][type] = value;
        return S_OK;
    }

    HRESULT SetScissorRect(const RECT* rect) override {
        std::vector<uint64_t> args;
        append(args, rect);
        if (HRESULT hr = enterwords("Device.SetScissorRect", this, std::move(args)); FAILED(hr)) return hr;
        if (!rect) return D3DERR_INVALIDCALL;
        st.scissor = *rect;
        return S_OK;
    }

    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override {
        if (HRESULT hr = enter("Device.SetVertexDeclaration", this, declaration); FAILED(hr)) return hr;
        hold(st.declaration, declaration);
        return S_OK;
    }

    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override {
        if (HRESULT hr = enter("Device.SetVertexShader", this, shader); FAILED(hr)) return hr;
        hold(st.vertexshader, shader);
        return S_OK;
    }

    HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) override {
        if (HRESULT hr = enter("Device.SetVertexShaderConstantF", this, start, data, count); FAILED(hr)) return hr;
        // With the default caps the limit is 256 four-float registers; the pixel limit below is
        // fixed at 224.
        return setconstants(st.vertexconstants, caps.MaxVertexShaderConst, start, data, count);
    }

    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override {
        if (HRESULT hr = enter("Device.SetPixelShader", this, shader); FAILED(hr)) return hr;
        hold(st.pixelshader, shader);
        return S_OK;
    }

    HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) override {
        if (HRESULT hr = enter("Device.SetPixelShaderConstantF", this, start, data, count); FAILED(hr)) return hr;
        return setconstants(st.pixelconstants, 224, start, data, count);
    }

    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override {
        if (HRESULT hr = enter("Device.SetStreamSource", this, stream, buffer, offset, stride); FAILED(hr)) return hr;
        if (stream >= STREAMS) return D3DERR_INVALIDCALL;
        // Offset and stride are stored unchecked, and a null buffer unbinds the stream.
        hold(st.streams[stream].buffer, buffer);
        st.streams[stream].offset = offset;
        st.streams[stream].stride = stride;
        return S_OK;
    }

    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override {
        if (HRESULT hr = enter("Device.SetIndices", this, buffer); FAILED(hr)) return hr;
        hold(st.indices, buffer);
        return S_OK;
    }

    HRESULT DrawPrimitive(DWORD type, UINT start, UINT count) override {
        if (HRESULT hr = enter("Device.DrawPrimitive", this, type, start, count); FAILED(hr)) return hr;
        // Nothing is drawn: only the primitive type, 1 to 6, is checked.
        return type >= 1 && type <= 6 ? S_OK : D3DERR_INVALIDCALL;
    }

    HRESULT DrawIndexedPrimitive(DWORD type, int32_t base, UINT minIndex, UINT vertices, UINT start,
                                 UINT count) override {
        if (HRESULT hr = enter("Device.DrawIndexedPrimitive", this, type, base, minIndex, vertices, start, count);
            FAILED(hr))
            return hr;
        // Also requires a bound index buffer; streams, declaration and shaders are not checked.
        return type >= 1 && type <= 6 && st.indices ? S_OK : D3DERR_INVALIDCALL;
    }

protected:
    ~Device() override {
        // teardown drops the bindings and the implicit objects before the IDirect3D9 reference is
        // released.
        teardown();
        direct3d->Release();
    }

private:
    // The implicit swap chain and depth buffer for these parameters, and the
    // driver's default state on them.
    void build(const D3DPRESENT_PARAMETERS& p) {
        // The chain is built from the parameters as given, after Reset or Direct3DCreate9's path
        // has completed them.
        chain = new SwapChain(p);
        if (p.EnableAutoDepthStencil)
            autodepth = new Surface(p.BackBufferWidth, p.BackBufferHeight, p.AutoDepthStencilFormat,
                                    D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, false);
        for (const auto& r : RENDERSTATES) st.renderstates[r.id] = r.value;
        // Id 7's table default is replaced to follow whether an automatic depth buffer exists.
        st.renderstates[7] = p.EnableAutoDepthStencil ? 1 : 0;
        for (UINT s = 0; s < SAMPLERS; ++s) {
            DWORD* v = st.samplerstates[s];
            v[1] = v[2] = v[3] = 1;
            v[5] = v[6] = 1;
            v[10] = 1;
            v[13] = 256;
        }
        for (UINT s = 0; s < STAGES; ++s) {
            DWORD* v = st.stagestates[s];
            // Stage 0 differs from the others only at indices 1 and 4; index 11 takes the stage's
            // own number.
            v[1] = s == 0 ? 4 : 1;
            v[2] = 2;
            v[3] = 1;
            v[4] = s == 0 ? 2 : 1;
            v[5] = 2;
            v[6] = 1;
            v[11] = s;
            v[26] = v[27] = v[28] = 1;
        }
        // The chain's first back buffer becomes render target 0, and the automatic depth surface,
        // which may be null, becomes the depth-stencil binding.
        hold(st.rendertargets[0], static_cast<IDirect3DSurface9*>(chain->backbuffers[0]));
        hold(st.depthstencil, static_cast<IDirect3DSurface9*>(autodepth));
        // The viewport and scissor cover the whole back buffer, with depth from 0 to 1.
        st.viewport = {0, 0, p.BackBufferWidth, p.BackBufferHeight, 0.0f, 1.0f};
        st.scissor = {0, 0, int32_t(p.BackBufferWidth), int32_t(p.BackBufferHeight)};
    }

    // Drops every reference the state holds and the implicit objects.
    void teardown() {
        // Every slot is emptied before the device releases its own references to the chain and the
        // automatic depth surface.
        for (auto& t : st.textures) hold(t, static_cast<IDirect3DBaseTexture9*>(nullptr));
        for (auto& s : st.streams) hold(s.buffer, static_cast<IDirect3DVertexBuffer9*>(nullptr));
        for (auto& r : st.rendertargets) hold(r, static_cast<IDirect3DSurface9*>(nullptr));
        hold(st.indices, static_cast<IDirect3DIndexBuffer9*>(nullptr));
        hold(st.declaration, static_cast<IDirect3DVertexDeclaration9*>(nullptr));
        hold(st.vertexshader, static_cast<IDirect3DVertexShader9*>(nullptr));
        hold(st.pixelshader, static_cast<IDirect3DPixelShader9*>(nullptr));
        hold(st.depthstencil, static_cast<IDirect3DSurface9*>(nullptr));
        if (chain) chain->Release();
        if (autodepth) autodepth->Release();
        chain = nullptr;
        autodepth = nullptr;
        // Resetting the state lets a following build start from zero.
        st = devicestate{};
    }

    template <class Interface>
    HRESULT createshader(const char* method, DWORD versionmask, const DWORD* tokens, Interface** out) {
        std::vector<DWORD> copy;
        // Reads at most 65536 tokens and stops after the first end token, so an unterminated
        // stream fails below instead of being read without limit.
        for (size_t i = 0; tokens && i < 65536; ++i) {
            copy.push_back(tokens[i]);
            if (tokens[i] == D3DSHADER_END) break;
        }
        // logged by content: the version token and the length read, end token included
        if (HRESULT hr = enter(method, this, copy.empty() ? 0u : copy[0], copy.size()); FAILED(hr)) return hr;
        // A stream needs at least a version token and an end token. Because !ended is tested
        // first, copy[0] is read only when the copy has two or more tokens.
        bool ended = copy.size() >= 2 && copy.back() == D3DSHADER_END;
        if (!out || !ended || (copy[0] & 0xFFFF0000) != versionmask) return D3DERR_INVALIDCALL;
        return handout<Interface>(new Shader<Interface>(std::move(copy)), out);
    }

    static HRESULT setconstants(std::map<UINT, float>& registers, UINT limit, UINT start, const float* data,
                                UINT count) {
        // start is checked before limit - start is formed, so the subtraction cannot wrap. With
        // limit 256 and start 250, a count of 6 is accepted and 7 is rejected; a count of 0 with
        // null data writes nothing.
        if ((count && !data) || start > limit || count > limit - start) return D3DERR_INVALIDCALL;
        // Each register holds four floats, so register r's components are keyed r × 4 to r × 4 +
        // 3.
        for (UINT i = 0; i < count * 4; ++i) registers[start * 4 + i] = data[i];
        return S_OK;
    }

    static void fill(Surface& s, DWORD value) {
        UINT bpp = bytesperpixel(s.format);
        for (UINT y = 0; y < s.height; ++y)
            for (UINT x = 0; x < s.width; ++x) std::memcpy(s.row(y) + size_t(x) * bpp, &value, std::min(bpp, 4u));
    }

    IDirect3D9* const direct3d;
    const D3DCAPS9 caps;
    const D3DDISPLAYMODE desktop;
    const HWND focus;
    // The device's own references to its implicit objects, separate from the references held by
    // the state slots.
    SwapChain* chain = nullptr;
    Surface* autodepth = nullptr;
};

}  // namespace

IDirect3DDevice9* createdevice(IDirect3D9* direct3d, const adapter& adapter, HWND focus,
                               const D3DPRESENT_PARAMETERS& parameters) {
    // The caller receives the device's only reference.
    return new Device(direct3d, adapter, focus, parameters);
}

// The handle must come from createdevice, as the static_cast does no check.
const devicestate& state(IDirect3DDevice9* device) { return static_cast<Device*>(device)->st; }

}  // namespace d3d9::standin
