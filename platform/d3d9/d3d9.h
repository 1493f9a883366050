// A Direct3D 9 stand-in: the interfaces, records and numbers the binding uses,
// written for this platform with fixed-width types (a result code held in a
// 64-bit long would turn every failure into success). Objects are reference
// counted through platform::com::IUnknown with single inheritance, so a handle
// to any interface of an object is the object's one address.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/com/result.h"
#include "platform/com/unknown.h"

// Gives Direct3DCreate9 default visibility, so it is exported from the shared library even when
// other symbols are built hidden.
#define D3D9_API __attribute__((visibility("default")))

namespace d3d9 {

using platform::com::HRESULT;
using UINT = uint32_t;
using DWORD = uint32_t;
using BOOL = int32_t;
using HWND = uint64_t;  // an X11 window
using D3DFORMAT = uint32_t;
using D3DDEVTYPE = uint32_t;
using D3DPOOL = uint32_t;

// The only sdkVersion Direct3DCreate9 accepts; any other value makes it return null.
constexpr UINT D3D_SDK_VERSION = 32;

using platform::com::E_FAIL;
using platform::com::E_OUTOFMEMORY;
using platform::com::S_FALSE;
using platform::com::S_OK;
// Each code has its high bit set, so as an int32_t it is negative and FAILED reports it. The
// device returns NOTAVAILABLE for an unsupported query type and for an empty render target or
// depth slot, and INVALIDCALL for bad arguments.
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);

using platform::com::FAILED;
using platform::com::SUCCEEDED;

// bytesperpixel sizes each of these at 4, 2 or 1 bytes, and isdepthformat picks out the four D
// formats. VERTEXDATA and the two index formats get 0 from bytesperpixel, so texture and plain
// surface creation reject them; CreateIndexBuffer accepts only the two index values.
enum : D3DFORMAT {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_A8 = 28,
    D3DFMT_L8 = 50,
    D3DFMT_D32 = 71,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D16 = 80,
    D3DFMT_VERTEXDATA = 100,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
};

// The default adapter's caps report HAL.
enum : D3DDEVTYPE { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_SW = 3 };
// The order matters: validpool accepts any value up to D3DPOOL_SCRATCH, and texturelockable treats
// every pool except DEFAULT as lockable.
enum : D3DPOOL { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2, D3DPOOL_SCRATCH = 3 };
// Bit flags tested with &: a texture with RENDERTARGET or DEPTHSTENCIL is never lockable, DYNAMIC
// makes a DEFAULT-pool texture lockable, and SetRenderTarget and SetDepthStencilSurface demand the
// matching bit on the surface.
enum : DWORD { D3DUSAGE_RENDERTARGET = 1, D3DUSAGE_DEPTHSTENCIL = 2, D3DUSAGE_DYNAMIC = 0x200 };
enum : DWORD { D3DSWAPEFFECT_DISCARD = 1, D3DSWAPEFFECT_FLIP = 2, D3DSWAPEFFECT_COPY = 3 };
// Flags combine; ZBUFFER or STENCIL makes Clear fail unless a depth-stencil surface is bound.
enum : DWORD { D3DCLEAR_TARGET = 1, D3DCLEAR_ZBUFFER = 2, D3DCLEAR_STENCIL = 4 };
// The only type CreateQuery makes; any other gets D3DERR_NOTAVAILABLE.
enum : DWORD { D3DQUERYTYPE_EVENT = 8 };
enum : DWORD { D3DISSUE_END = 1, D3DISSUE_BEGIN = 2 };
enum : DWORD { D3DGETDATA_FLUSH = 1 };
enum : DWORD { D3DBACKBUFFER_TYPE_MONO = 0 };
// Values for the Type field of the resource descriptions.
enum : DWORD { D3DRTYPE_SURFACE = 1, D3DRTYPE_VOLUME = 2, D3DRTYPE_TEXTURE = 3, D3DRTYPE_VOLUMETEXTURE = 4, D3DRTYPE_CUBETEXTURE = 5 };

// A render state, sampler state or stage state number past these is not one.
constexpr UINT RENDERSTATE_LIMIT = 256;
// SetSamplerState accepts types 1 to 13, one below this limit; build writes defaults at indices 1,
// 2, 3, 5, 6, 10 and 13.
constexpr UINT SAMPLERSTATE_LIMIT = 14;
// isstagestate's highest accepted type is 32, one below this limit.
constexpr UINT STAGESTATE_LIMIT = 33;
// SetTexture and SetSamplerState reject a stage or sampler number of 16 or more, and build sets
// sampler defaults for each of the 16.
constexpr UINT SAMPLERS = 16;
// Bounds SetTextureStageState's stage and build's stage defaults, and is the default caps' blend
// stage and simultaneous texture count.
constexpr UINT STAGES = 8;
// SetStreamSource rejects stream numbers of 16 or more; also the default caps' MaxStreams.
constexpr UINT STREAMS = 16;
// SetRenderTarget bounds its index by the smaller of this and the caps' NumSimultaneousRTs, and
// teardown empties all four slots.
constexpr UINT RENDERTARGETS = 4;

// right and bottom are exclusive: inside() accepts right equal to the surface width, and copyrect
// takes right - left as the width.
struct RECT {
    int32_t left, top, right, bottom;
};

// The region LockBox takes, in texels along each of the three axes.
struct D3DBOX {
    UINT Left, Top, Right, Bottom, Front, Back;
};

// The result a LockRect call fills in: a signed row pitch in bytes and the address of the locked
// data.
struct D3DLOCKED_RECT {
    int32_t Pitch;
    void* pBits;
};

// The result of LockBox: a row pitch, a slice pitch and the data address.
struct D3DLOCKED_BOX {
    int32_t RowPitch;
    int32_t SlicePitch;
    void* pBits;
};

// What a resource level is: its format and size (Type is a D3DRTYPE_*).
struct D3DSURFACE_DESC {
    // Usage carries the D3DUSAGE_* bits and Pool the D3DPOOL_* value the resource was created
    // with.
    D3DFORMAT Format;
    DWORD Type, Usage;
    D3DPOOL Pool;
    DWORD MultiSampleType, MultiSampleQuality;
    UINT Width, Height;
};

// The volume counterpart of D3DSURFACE_DESC, with a depth and no multisample fields.
struct D3DVOLUME_DESC {
    D3DFORMAT Format;
    DWORD Type, Usage;
    D3DPOOL Pool;
    UINT Width, Height, Depth;
};

struct D3DVIEWPORT9 {
    DWORD X, Y, Width, Height;
    float MinZ, MaxZ;
};
// Four DWORDs and two floats, 24 bytes with no padding; SetViewport copies the whole record into
// the device state.
static_assert(sizeof(D3DVIEWPORT9) == 24);

struct D3DMATRIX {
    float m[16];
};

struct D3DCOLORVALUE {
    float r, g, b, a;
};

struct D3DVECTOR {
    float x, y, z;
};

// Type must be 1, 2 or 3 for SetLight to accept the light.
struct D3DLIGHT9 {
    DWORD Type;
    D3DCOLORVALUE Diffuse, Specular, Ambient;
    D3DVECTOR Position, Direction;
    float Range, Falloff, Attenuation0, Attenuation1, Attenuation2, Theta, Phi;
};
// 4 + 3 × 16 + 2 × 12 + 7 × 4 = 104, so the record has no padding anywhere.
static_assert(sizeof(D3DLIGHT9) == 104);
// Range sits at 4 + 48 + 24 = 76. The floats from Diffuse to Phi are contiguous: SetLight logs 25
// floats (12 + 6 + 7) read from Diffuse, and these asserts keep that read inside the record.
static_assert(offsetof(D3DLIGHT9, Range) == 76);

// A vertex-declaration element; a declaration ends with D3DDECL_END.
struct D3DVERTEXELEMENT9 {
    // Offset is the element's byte offset within its stream's vertex.
    uint16_t Stream, Offset;
    uint8_t Type, Method, Usage, UsageIndex;
};
// 2 + 2 + 4 bytes; CreateVertexDeclaration copies whole records into its vector.
static_assert(sizeof(D3DVERTEXELEMENT9) == 8);
// The Type that marks the end: CreateVertexDeclaration stops at the first element whose Stream is
// 0xFF and whose Type is this value, and ignores the other fields of that element.
constexpr uint8_t D3DDECLTYPE_UNUSED = 17;
constexpr D3DVERTEXELEMENT9 D3DDECL_END = {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};

// Shader token streams start with a version token and end with this one.
constexpr DWORD D3DSHADER_END = 0x0000FFFF;
// createshader compares the upper 16 bits of a stream's first token with these; the default caps'
// shader versions have the same upper halves as the matching masks.
constexpr DWORD D3DVS_VERSION_MASK = 0xFFFE0000;
constexpr DWORD D3DPS_VERSION_MASK = 0xFFFF0000;

// Reset and CreateAdditionalSwapChain log the width, height and window, then pass the record to
// completeparameters. An additional chain requires Windowed to be nonzero. When
// EnableAutoDepthStencil is set, build makes a depth surface of AutoDepthStencilFormat at the back
// buffer size and sets render state 7 to 1.
struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    DWORD MultiSampleType;
    DWORD MultiSampleQuality;
    DWORD SwapEffect;
    // Held as one 64-bit word, the form in which Reset and CreateAdditionalSwapChain log it.
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

// Present so D3DADAPTER_IDENTIFIER9 has its full layout; the default adapter leaves it zero.
struct GUID {
    uint32_t Data1;
    uint16_t Data2, Data3;
    uint8_t Data4[8];
};

// The char arrays are fixed-size: defaultadapter fills them through copytext, which always leaves
// a terminating zero.
struct D3DADAPTER_IDENTIFIER9 {
    char Driver[512];
    char Description[512];
    char DeviceName[32];
    int64_t DriverVersion;
    DWORD VendorId;
    DWORD DeviceId;
    DWORD SubSysId;
    DWORD Revision;
    GUID DeviceIdentifier;
    DWORD WHQLLevel;
};

// The default adapter reports 1280 × 1024 at 60 in X8R8G8B8; each device keeps a copy as its
// desktop mode and hands it to completeparameters.
struct D3DDISPLAYMODE {
    UINT Width, Height, RefreshRate;
    D3DFORMAT Format;
};

// defaultadapter sets this positionally, so member order decides where each value lands: {1, 24,
// 12, 4} puts 1 in Caps, 24 in DynamicFlowControlDepth, 12 in NumTemps and 4 in
// StaticFlowControlDepth.
struct D3DVSHADERCAPS2_0 {
    DWORD Caps;
    int32_t DynamicFlowControlDepth, NumTemps, StaticFlowControlDepth;
};

// As with the vertex caps, positional: the fifth value of {1, 24, 12, 4, 512} lands in
// NumInstructionSlots.
struct D3DPSHADERCAPS2_0 {
    DWORD Caps;
    int32_t DynamicFlowControlDepth, NumTemps, StaticFlowControlDepth, NumInstructionSlots;
};

// The device reads a few of these. MaxTextureWidth bounds both edges of textures and cube faces.
// MaxVolumeExtent bounds all three volume edges. NumSimultaneousRTs bounds render target slots,
// and MaxVertexShaderConst bounds vertex constant registers. A zero in any of them makes the
// matching call reject every size.
struct D3DCAPS9 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD Caps, Caps2, Caps3, PresentationIntervals, CursorCaps, DevCaps, PrimitiveMiscCaps, RasterCaps,
        ZCmpCaps, SrcBlendCaps, DestBlendCaps, AlphaCmpCaps, ShadeCaps, TextureCaps, TextureFilterCaps,
        CubeTextureFilterCaps, VolumeTextureFilterCaps, TextureAddressCaps, VolumeTextureAddressCaps, LineCaps,
        MaxTextureWidth, MaxTextureHeight, MaxVolumeExtent, MaxTextureRepeat, MaxTextureAspectRatio,
        MaxAnisotropy;
    float MaxVertexW, GuardBandLeft, GuardBandTop, GuardBandRight, GuardBandBottom, ExtentsAdjust;
    DWORD StencilCaps, FVFCaps, TextureOpCaps, MaxTextureBlendStages, MaxSimultaneousTextures,
        VertexProcessingCaps, MaxActiveLights, MaxUserClipPlanes, MaxVertexBlendMatrices,
        MaxVertexBlendMatrixIndex;
    float MaxPointSize;
    DWORD MaxPrimitiveCount, MaxVertexIndex, MaxStreams, MaxStreamStride, VertexShaderVersion,
        MaxVertexShaderConst, PixelShaderVersion;
    float PixelShader1xMaxValue;
    DWORD DevCaps2;
    float MaxNpatchTessellationLevel;
    DWORD Reserved5;
    UINT MasterAdapterOrdinal, AdapterOrdinalInGroup, NumberOfAdaptersInGroup;
    DWORD DeclTypes, NumSimultaneousRTs, StretchRectFilterCaps;
    D3DVSHADERCAPS2_0 VS20Caps;
    D3DPSHADERCAPS2_0 PS20Caps;
    DWORD VertexTextureFilterCaps, MaxVShaderInstructionsExecuted, MaxPShaderInstructionsExecuted,
        MaxVertexShader30InstructionSlots, MaxPixelShader30InstructionSlots;
};

using IUnknown = platform::com::IUnknown;

// Declared ahead because IDirect3D9::CreateDevice names it before its definition.
struct IDirect3DDevice9;

// Each interface has only pure virtual methods and derives from one base, so one concrete class
// per interface is the whole object.
struct IDirect3D9 : IUnknown {
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
    virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    D3DFORMAT backBufferFormat, BOOL windowed) = 0;
    virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                      DWORD resourceType, D3DFORMAT checkFormat) = 0;
    virtual HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                               BOOL windowed, DWORD multiSampleType, DWORD* qualityLevels) = 0;
    virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                           D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) = 0;
    virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) = 0;
};

// Surfaces stand alone or serve as texture levels and back buffers; the device casts an incoming
// surface straight to its concrete Surface.
struct IDirect3DSurface9 : IUnknown {
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

// The shared base for the three texture kinds; UpdateTexture and SetTexture take it and tell the
// kinds apart with dynamic_cast.
struct IDirect3DBaseTexture9 : IUnknown {
    virtual DWORD GetLevelCount() = 0;
    virtual void GenerateMipSubLevels() = 0;
};

// Level 0 is the largest, and each further level halves both edges, floored at 1.
struct IDirect3DTexture9 : IDirect3DBaseTexture9 {
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) = 0;
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;
};

// Each of the 6 faces has the same number of levels, and the lock methods address a face and a
// level.
struct IDirect3DCubeTexture9 : IDirect3DBaseTexture9 {
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT LockRect(DWORD face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(DWORD face, UINT level) = 0;
};

struct IDirect3DVolumeTexture9 : IDirect3DBaseTexture9 {
    virtual HRESULT GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) = 0;
    virtual HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) = 0;
    virtual HRESULT UnlockBox(UINT level) = 0;
};

// Vertex and index buffers lock and unlock alike.
struct IDirect3DBuffer9 : IUnknown {
    virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
};
// Separate empty types keep a vertex buffer from being passed where an index buffer is expected
// without a cast.
struct IDirect3DVertexBuffer9 : IDirect3DBuffer9 {};
struct IDirect3DIndexBuffer9 : IDirect3DBuffer9 {};

struct IDirect3DVertexDeclaration9 : IUnknown {};
struct IDirect3DVertexShader9 : IUnknown {};
struct IDirect3DPixelShader9 : IUnknown {};

// Issue and GetData are all the event query offers.
struct IDirect3DQuery9 : IUnknown {
    virtual HRESULT Issue(DWORD flags) = 0;
    virtual HRESULT GetData(void* data, DWORD size, DWORD flags) = 0;
};

// The device's implicit chain serves GetSwapChain and GetBackBuffer, and CreateAdditionalSwapChain
// makes further ones.
struct IDirect3DSwapChain9 : IUnknown {
    virtual HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirtyRegion,
                            DWORD flags) = 0;
    virtual HRESULT GetBackBuffer(UINT index, DWORD type, IDirect3DSurface9** surface) = 0;
};

struct IDirect3DDevice9 : IUnknown {
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
    virtual HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* parameters, IDirect3DSwapChain9** chain) = 0;
    virtual HRESULT GetSwapChain(UINT index, IDirect3DSwapChain9** chain) = 0;
    virtual HRESULT GetBackBuffer(UINT chain, UINT index, DWORD type, IDirect3DSurface9** surface) = 0;

    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DTexture9** texture, void** shared) = 0;
    virtual HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                        D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                        void** shared) = 0;
    virtual HRESULT CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DCubeTexture9** texture, void** shared) = 0;
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** buffer, void** shared) = 0;
    virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** buffer, void** shared) = 0;
    virtual HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, DWORD multiSample,
                                       DWORD multisampleQuality, BOOL lockable, IDirect3DSurface9** surface,
                                       void** shared) = 0;
    virtual HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, DWORD multiSample,
                                              DWORD multisampleQuality, BOOL discard, IDirect3DSurface9** surface,
                                              void** shared) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DSurface9** surface, void** shared) = 0;
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** declaration) = 0;
    virtual HRESULT CreateVertexShader(const DWORD* tokens, IDirect3DVertexShader9** shader) = 0;
    virtual HRESULT CreatePixelShader(const DWORD* tokens, IDirect3DPixelShader9** shader) = 0;
    virtual HRESULT CreateQuery(DWORD type, IDirect3DQuery9** query) = 0;

    virtual HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* dest) = 0;
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) = 0;
    virtual HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                const RECT* destRect, DWORD filter) = 0;
    virtual HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, DWORD colour, float z, DWORD stencil) = 0;

    virtual HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) = 0;
    virtual HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) = 0;
    virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT SetTransform(DWORD state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT SetLight(DWORD index, const D3DLIGHT9* light) = 0;
    virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
    virtual HRESULT SetRenderState(DWORD state, DWORD value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, DWORD type, DWORD value) = 0;
    virtual HRESULT SetSamplerState(DWORD sampler, DWORD type, DWORD value) = 0;
    virtual HRESULT SetScissorRect(const RECT* rect) = 0;
    virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;
    virtual HRESULT SetVertexShaderConstantF(UINT startRegister, const float* data, UINT vector4fCount) = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
    virtual HRESULT SetPixelShaderConstantF(UINT startRegister, const float* data, UINT vector4fCount) = 0;
    virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offsetInBytes,
                                    UINT stride) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) = 0;
    virtual HRESULT DrawPrimitive(DWORD primitiveType, UINT startVertex, UINT primitiveCount) = 0;
    virtual HRESULT DrawIndexedPrimitive(DWORD primitiveType, int32_t baseVertexIndex, UINT minVertexIndex,
                                         UINT numVertices, UINT startIndex, UINT primitiveCount) = 0;
};

}  // namespace d3d9

// The creation function: null unless sdkVersion is D3D_SDK_VERSION and
// Direct3D is available.
extern "C" D3D9_API d3d9::IDirect3D9* Direct3DCreate9(d3d9::UINT sdkVersion);
