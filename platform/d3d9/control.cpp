// The stand-in's settings, call log and failure injection, and the formats it
// knows.
#include <cstring>
#include <map>

#include "platform/d3d9/internal.h"

namespace d3d9::standin {

namespace {

// A queued failure: the result injected hands back and how many more calls of that method get it.
struct failure {
    HRESULT result;
    int times;
};

// on gates only record; failures are consulted by injected whether or not logging is on, keyed by
// the exact method string a call passes, such as "Device.Clear".
struct logstate {
    bool on = false;
    std::vector<call> calls;
    std::map<std::string, failure> failures;
};

// A function-local static, so the log is built on first use and not during static initialization.
logstate& log() {
    static logstate state;
    return state;
}

// Zero-fills the whole field first and copies at most size - 1 characters, so the last byte always
// stays zero and longer text is cut short.
void copytext(char* to, size_t size, const char* text) {
    std::memset(to, 0, size);
    std::strncpy(to, text, size - 1);
}

}  // namespace

// Built on first use with one default adapter, the same starting point reset restores.
settings& current() {
    static settings state = [] {
        settings s;
        s.adapters.push_back(defaultadapter());
        return s;
    }();
    return state;
}

// Nothing is kept while the log is off; the object is stored as an integer, so a record can still
// be compared after that object is destroyed.
void record(const char* method, const void* object, std::vector<uint64_t> args) {
    logstate& l = log();
    if (l.on) l.calls.push_back({method, reinterpret_cast<uintptr_t>(object), std::move(args)});
}

// Example: failnext("Device.Clear", E_FAIL, 2) makes the next two Clear calls return E_FAIL and
// the third S_OK. A times of 0 or less still fails once, because the entry is read before it is
// decremented and erased.
HRESULT injected(const char* method) {
    auto& failures = log().failures;
    if (failures.empty()) return S_OK;
    auto found = failures.find(method);
    if (found == failures.end()) return S_OK;
    HRESULT result = found->second.result;
    if (--found->second.times <= 0) failures.erase(found);
    return result;
}

UINT bytesperpixel(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_D32: case D3DFMT_D24S8: case D3DFMT_D24X8:
            return 4;
        case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4: case D3DFMT_D16:
            return 2;
        case D3DFMT_A8: case D3DFMT_L8:
            return 1;
        default:
            return 0;
    }
}

bool isdepthformat(D3DFORMAT format) {
    return format == D3DFMT_D32 || format == D3DFMT_D24S8 || format == D3DFMT_D24X8 || format == D3DFMT_D16;
}

bool isbackbufferformat(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 ||
           format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}

// Rounds rowbytes up to a multiple of the configured alignment, taking an alignment of 0 as 1:
// with 8, a 13-byte row becomes (13 + 7) / 8 * 8 = 16.
UINT pitchfor(UINT rowbytes) {
    UINT align = current().pitchalignment ? current().pitchalignment : 1;
    return (rowbytes + align - 1) / align * align;
}

// The adapter a fresh process and every reset start with; the texture, volume and render target
// limits the device checks come from the caps set here.
adapter defaultadapter() {
    adapter a{};
    D3DADAPTER_IDENTIFIER9& id = a.identifier;
    copytext(id.Driver, sizeof id.Driver, "standin.so");
    copytext(id.Description, sizeof id.Description, "Stand-in Direct3D 9 adapter");
    copytext(id.DeviceName, sizeof id.DeviceName, "display0");
    id.DriverVersion = 0x0009000100020003;
    id.VendorId = 0x1234;
    id.DeviceId = 0x5678;
    id.SubSysId = 0x9ABC0001;
    id.Revision = 2;
    id.WHQLLevel = 1;
    a.mode = {1280, 1024, 60, D3DFMT_X8R8G8B8};

    D3DCAPS9& c = a.caps;
    c.DeviceType = D3DDEVTYPE_HAL;
    c.MaxTextureWidth = c.MaxTextureHeight = 4096;
    c.MaxVolumeExtent = 256;
    c.MaxTextureBlendStages = c.MaxSimultaneousTextures = STAGES;
    c.MaxActiveLights = 8;
    c.MaxPointSize = 64.0f;
    c.MaxPrimitiveCount = 0xFFFFF;
    c.MaxVertexIndex = 0xFFFFFF;
    c.MaxStreams = STREAMS;
    c.MaxStreamStride = 255;
    c.VertexShaderVersion = 0xFFFE0200;
    c.MaxVertexShaderConst = 256;
    c.PixelShaderVersion = 0xFFFF0200;
    c.PixelShader1xMaxValue = 8.0f;
    c.NumberOfAdaptersInGroup = 1;
    c.NumSimultaneousRTs = RENDERTARGETS;
    c.VS20Caps = {1, 24, 12, 4};
    c.PS20Caps = {1, 24, 12, 4, 512};
    return a;
}

std::vector<adapter>& adapters() { return current().adapters; }
void setavailable(bool available) { current().available = available; }
void setqueryrounds(int notyet) { current().queryrounds = notyet; }
void setpitchalignment(UINT bytes) { current().pitchalignment = bytes; }

// Clears earlier calls before turning logging on, but leaves queued failures in place.
void startlog() {
    log().calls.clear();
    log().on = true;
}
void stoplog() { log().on = false; }
const std::vector<call>& calls() { return log().calls; }
void clearlog() { log().calls.clear(); }

void failnext(const std::string& method, HRESULT result, int times) {
    log().failures[method] = {result, times};
}

// Replaces settings, calls and queued failures together; a device already created keeps the caps
// and display mode it copied at construction.
void reset() {
    current() = settings{};
    current().adapters.push_back(defaultadapter());
    log() = logstate{};
}

// Needs a live object; the Release after the AddRef returns the count as it stood before this
// call.
uint32_t refcount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

// Resolved by dynamic_cast, so any other object, or null, gives an empty vector; the tokens are
// returned by value.
std::vector<DWORD> shadertokens(IUnknown* shader) {
    if (auto* vs = dynamic_cast<Shader<IDirect3DVertexShader9>*>(shader)) return vs->tokens;
    if (auto* ps = dynamic_cast<Shader<IDirect3DPixelShader9>*>(shader)) return ps->tokens;
    return {};
}

std::vector<D3DVERTEXELEMENT9> declarationelements(IDirect3DVertexDeclaration9* declaration) {
    return static_cast<VertexDeclaration*>(declaration)->elements;
}

D3DPRESENT_PARAMETERS presentparameters(IDirect3DSwapChain9* chain) {
    return static_cast<SwapChain*>(chain)->parameters;
}

int presents(IDirect3DSwapChain9* chain) { return static_cast<SwapChain*>(chain)->presents; }

}  // namespace d3d9::standin
