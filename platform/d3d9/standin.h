// What tests reach of the Direct3D 9 stand-in beyond its interfaces: the
// adapters that new Direct3D objects report, a call log, failure injection,
// and read access to a device's state and an object's reference count.
// Nothing here changes what the interfaces do unless a test asks for it.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace d3d9::standin {

// One adapter as a new Direct3D object sees it.
struct adapter {
    D3DADAPTER_IDENTIFIER9 identifier;
    D3DDISPLAYMODE mode;
    D3DCAPS9 caps;
};

// A logged call: "Device.SetRenderState", the object it was made on, and its
// arguments in order (integers and addresses widened, floats as their bits,
// records spelled out member by member).
struct call {
    std::string method;
    uint64_t object;
    std::vector<uint64_t> args;
};

struct streamsource {
    IDirect3DVertexBuffer9* buffer;
    UINT offset;
    UINT stride;
};

// The device state that setters change; references are held by the device.
struct devicestate {
    DWORD renderstates[RENDERSTATE_LIMIT];
    DWORD samplerstates[SAMPLERS][SAMPLERSTATE_LIMIT];
    DWORD stagestates[STAGES][STAGESTATE_LIMIT];
    IDirect3DBaseTexture9* textures[SAMPLERS];
    streamsource streams[STREAMS];
    IDirect3DIndexBuffer9* indices;
    IDirect3DVertexDeclaration9* declaration;
    IDirect3DVertexShader9* vertexshader;
    IDirect3DPixelShader9* pixelshader;
    D3DVIEWPORT9 viewport;
    RECT scissor;
    IDirect3DSurface9* rendertargets[RENDERTARGETS];
    IDirect3DSurface9* depthstencil;
    std::map<DWORD, BOOL> lightenables;
    std::map<DWORD, D3DLIGHT9> lights;
    std::map<DWORD, D3DMATRIX> transforms;
    std::map<UINT, float> vertexconstants, pixelconstants;  // register * 4 + component
    bool inscene;
};

// The default adapter: distinct values in every identifier, mode and caps
// member, an X8R8G8B8 desktop of 1280 x 1024 at 60 Hz.
D3D9_API adapter defaultadapter();
// The adapters that Direct3DCreate9 copies into each new object.
D3D9_API std::vector<adapter>& adapters();
// Whether Direct3DCreate9 succeeds.
D3D9_API void setavailable(bool available);
// Event queries answer S_FALSE this many times after each Issue.
D3D9_API void setqueryrounds(int notyet);
// Lock pitches are the packed row rounded up to this many bytes.
D3D9_API void setpitchalignment(UINT bytes);

// Logging is off until a test starts it; startlog clears the log.
D3D9_API void startlog();
D3D9_API void stoplog();
D3D9_API const std::vector<call>& calls();
D3D9_API void clearlog();

// The next `times` calls of `method` ("Device.SetRenderState") fail with
// `result` and change nothing.
D3D9_API void failnext(const std::string& method, HRESULT result, int times = 1);

// Everything above back to its start: one default adapter, available, no log,
// no failures, two query rounds, 256-byte pitch alignment.
D3D9_API void reset();

D3D9_API const devicestate& state(IDirect3DDevice9* device);
D3D9_API uint32_t refcount(IUnknown* object);
// Copies of a shader's tokens and a declaration's elements, end marker included.
D3D9_API std::vector<DWORD> shadertokens(IUnknown* shader);
D3D9_API std::vector<D3DVERTEXELEMENT9> declarationelements(IDirect3DVertexDeclaration9* declaration);
// The present parameters a swap chain was made with, as written back.
D3D9_API D3DPRESENT_PARAMETERS presentparameters(IDirect3DSwapChain9* chain);
// How many times a swap chain has presented.
D3D9_API int presents(IDirect3DSwapChain9* chain);

}  // namespace d3d9::standin
