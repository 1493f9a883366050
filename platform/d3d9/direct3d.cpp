// The Direct3D object: adapters, capabilities, format checks and device
// creation, and the completion of present parameters shared with the device.
#include <xcb/xcb.h>

#include "platform/d3d9/internal.h"

namespace d3d9::standin {

namespace {

// The size of an X11 window, asked over a connection of our own so that a
// bad window id comes back as an error reply and touches no other client.
bool windowsize(HWND window, UINT& width, UINT& height) {
    // Zero and any id wider than 32 bits are refused before connecting, because an X drawable id
    // is a 32-bit value and the cast below would otherwise truncate it.
    if (window == 0 || window > 0xFFFFFFFFu) return false;
    // A null display name makes xcb use the DISPLAY environment variable, and xcb_connect hands
    // back a connection object even on failure, so the disconnect at the end runs on every path.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool found = false;
    if (!xcb_connection_has_error(connection)) {
        xcb_generic_error_t* error = nullptr;
        // The reply call blocks until the server answers; for an id the server rejects, the reply
        // is null and the error is filled in, and both pointers are freed whichever one is set.
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, xcb_drawable_t(window)), &error);
        if (geometry) {
            width = geometry->width;
            height = geometry->height;
            // A window that reports a zero width or height counts as not found, so the caller
            // fails rather than keeping a zero back buffer edge.
            found = width > 0 && height > 0;
        }
        free(geometry);
        free(error);
    }
    xcb_disconnect(connection);
    return found;
}

// Appends fourteen present-parameter fields in declaration order, so a recorded CreateDevice call
// carries the full parameter block after its four scalar arguments; the two BOOL fields pass
// through word.
void appendparameters(std::vector<uint64_t>& args, const D3DPRESENT_PARAMETERS& p) {
    args.insert(args.end(), {p.BackBufferWidth, p.BackBufferHeight, p.BackBufferFormat, p.BackBufferCount,
                             p.MultiSampleType, p.MultiSampleQuality, p.SwapEffect, p.hDeviceWindow,
                             word(p.Windowed), word(p.EnableAutoDepthStencil), p.AutoDepthStencilFormat, p.Flags,
                             p.FullScreen_RefreshRateInHz, p.PresentationInterval});
}

// Wraps a fixed adapter list; each method except GetAdapterCount first passes its name and
// arguments to enter and returns enter's result if it is a failure, before checking any argument.
class Direct3D final : public platform::com::refcounted<IDirect3D9> {
public:
    explicit Direct3D(std::vector<adapter> list) : list(std::move(list)) {}

    // Unlike the other methods, enter's result is ignored here, so the count is returned whatever
    // enter reports.
    UINT GetAdapterCount() override {
        enter("Direct3D.GetAdapterCount", this);
        return UINT(list.size());
    }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override {
        if (HRESULT hr = enter("Direct3D.GetAdapterIdentifier", this, adapter, flags); FAILED(hr)) return hr;
        if (adapter >= list.size() || !identifier) return D3DERR_INVALIDCALL;
        *identifier = list[adapter].identifier;
        return S_OK;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        if (HRESULT hr = enter("Direct3D.GetAdapterDisplayMode", this, adapter); FAILED(hr)) return hr;
        if (adapter >= list.size() || !mode) return D3DERR_INVALIDCALL;
        *mode = list[adapter].mode;
        return S_OK;
    }

    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) override {
        if (HRESULT hr = enter("Direct3D.CheckDeviceType", this, adapter, type, adapterFormat, backBufferFormat,
                               windowed);
            FAILED(hr))
            return hr;
        // Adapter and device type are checked before formats, so a bad adapter gives
        // D3DERR_INVALIDCALL even when the formats are also unsupported.
        if (!valid(adapter, type)) return D3DERR_INVALIDCALL;
        if (!isbackbufferformat(adapterFormat) || !isbackbufferformat(backBufferFormat)) return D3DERR_NOTAVAILABLE;
        return S_OK;
    }

    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              DWORD resourceType, D3DFORMAT checkFormat) override {
        if (HRESULT hr = enter("Direct3D.CheckDeviceFormat", this, adapter, type, adapterFormat, usage,
                               resourceType, checkFormat);
            FAILED(hr))
            return hr;
        if (!valid(adapter, type)) return D3DERR_INVALIDCALL;
        // A zero pixel size marks a format this code does not know; the later checks then narrow
        // by usage, and a depth format is offered only as a plain surface, never as a texture.
        if (bytesperpixel(checkFormat) == 0) return D3DERR_NOTAVAILABLE;
        if ((usage & D3DUSAGE_DEPTHSTENCIL) && !isdepthformat(checkFormat)) return D3DERR_NOTAVAILABLE;
        if ((usage & D3DUSAGE_RENDERTARGET) && !isbackbufferformat(checkFormat)) return D3DERR_NOTAVAILABLE;
        if (isdepthformat(checkFormat) && resourceType != D3DRTYPE_SURFACE) return D3DERR_NOTAVAILABLE;
        return S_OK;
    }

    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                       DWORD multiSampleType, DWORD* qualityLevels) override {
        if (HRESULT hr = enter("Direct3D.CheckDeviceMultiSampleType", this, adapter, type, surfaceFormat, windowed,
                               multiSampleType, qualityLevels);
            FAILED(hr))
            return hr;
        if (!valid(adapter, type)) return D3DERR_INVALIDCALL;
        // Only 0, 2 and 4 samples are accepted; type 0 passes for any format, while 2 or 4 also
        // need a back buffer or depth format, so 8 samples give D3DERR_NOTAVAILABLE.
        bool supported = multiSampleType == 0 || ((multiSampleType == 2 || multiSampleType == 4) &&
                                                  (isbackbufferformat(surfaceFormat) || isdepthformat(surfaceFormat)));
        if (!supported) return D3DERR_NOTAVAILABLE;
        // A single quality level is reported, so the only quality a caller can pick is 0.
        if (qualityLevels) *qualityLevels = 1;
        return S_OK;
    }

    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override {
        if (HRESULT hr = enter("Direct3D.CheckDepthStencilMatch", this, adapter, type, adapterFormat,
                               renderTargetFormat, depthStencilFormat);
            FAILED(hr))
            return hr;
        if (!valid(adapter, type)) return D3DERR_INVALIDCALL;
        if (!isbackbufferformat(renderTargetFormat) || !isdepthformat(depthStencilFormat)) return D3DERR_NOTAVAILABLE;
        return S_OK;
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
        if (HRESULT hr = enter("Direct3D.GetDeviceCaps", this, adapter, type); FAILED(hr)) return hr;
        if (!valid(adapter, type) || !caps) return D3DERR_INVALIDCALL;
        *caps = list[adapter].caps;
        return S_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override {
        // The argument list is built before validation so that the call is recorded even when
        // parameters is null, in which case only the four scalars are recorded.
        std::vector<uint64_t> args{adapter, type, focusWindow, behaviorFlags};
        if (parameters) appendparameters(args, *parameters);
        if (HRESULT hr = enterwords("Direct3D.CreateDevice", this, std::move(args)); FAILED(hr)) return hr;
        if (!valid(adapter, type) || !parameters || !device) return D3DERR_INVALIDCALL;
        // The caller's structure is updated in place with the filled-in defaults, and the device
        // is built from those completed values.
        if (HRESULT hr = completeparameters(*parameters, focusWindow, list[adapter].mode); FAILED(hr)) return hr;
        *device = createdevice(this, list[adapter], focusWindow, *parameters);
        return S_OK;
    }

private:
    // Only HAL and REF devices are accepted; any other type fails as an invalid call.
    bool valid(UINT adapter, D3DDEVTYPE type) const {
        return adapter < list.size() && (type == D3DDEVTYPE_HAL || type == D3DDEVTYPE_REF);
    }

    // Const, so the list never changes after construction and an index checked by valid stays in
    // range.
    const std::vector<adapter> list;
};

}  // namespace

// Picks the target window, fills zero fields from that window or from the desktop mode, then
// validates the result; any failure returns D3DERR_INVALIDCALL, and fields filled before the
// failure stay written.
HRESULT completeparameters(D3DPRESENT_PARAMETERS& p, HWND focus, const D3DDISPLAYMODE& desktop) {
    // The device window takes precedence, and the focus window is used only when the device window
    // is zero.
    HWND window = p.hDeviceWindow ? p.hDeviceWindow : focus;
    if (window == 0) return D3DERR_INVALIDCALL;
    if (p.Windowed) {
        // The window is queried only when an edge is zero; for example, width 0 and height 600 on
        // an 800 by 600 window becomes 800 by 600, and an explicit height is never overwritten.
        if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
            UINT width = 0, height = 0;
            if (!windowsize(window, width, height)) return D3DERR_INVALIDCALL;
            if (p.BackBufferWidth == 0) p.BackBufferWidth = width;
            if (p.BackBufferHeight == 0) p.BackBufferHeight = height;
        }
        if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = desktop.Format;
    } else if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
        return D3DERR_INVALIDCALL;
    }
    // Zero back buffers means one; after that the count must lie between 1 and 3.
    if (p.BackBufferCount == 0) p.BackBufferCount = 1;
    if (p.BackBufferWidth > maxsurfaceedge || p.BackBufferHeight > maxsurfaceedge || p.BackBufferCount > 3)
        return D3DERR_INVALIDCALL;
    if (!isbackbufferformat(p.BackBufferFormat)) return D3DERR_INVALIDCALL;
    // The range check admits DISCARD, FLIP and COPY, the consecutive values from 1 through 3.
    if (p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY) return D3DERR_INVALIDCALL;
    if (p.EnableAutoDepthStencil && !isdepthformat(p.AutoDepthStencilFormat)) return D3DERR_INVALIDCALL;
    return S_OK;
}

}  // namespace d3d9::standin

extern "C" d3d9::IDirect3D9* Direct3DCreate9(d3d9::UINT sdkVersion) {
    using namespace d3d9::standin;
    record("Direct3DCreate9", nullptr, {sdkVersion});
    // The call is recorded first, then null is returned for a mismatched SDK version or when
    // current() reports no availability; otherwise the object is built from current()'s adapter
    // list.
    if (sdkVersion != d3d9::D3D_SDK_VERSION || !current().available) return nullptr;
    return new Direct3D(current().adapters);
}
