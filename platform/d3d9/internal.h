// Shared by the stand-in's own sources: the settings tests change, the call
// log and failure injection, pixel formats and the concrete objects.
#pragma once
#include <bit>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/standin.h"

namespace d3d9::standin {

struct settings {
    std::vector<adapter> adapters;
    bool available = true;
    int queryrounds = 2;
    UINT pitchalignment = 256;
};
settings& current();

// Widens one logged argument to 64 bits: integers by value, addresses whole,
// floats by their bits.
template <class T>
uint64_t word(T value) {
    if constexpr (std::is_same_v<T, float>) return std::bit_cast<uint32_t>(value);
    else if constexpr (std::is_pointer_v<T>) return reinterpret_cast<uintptr_t>(value);
    else if constexpr (std::is_signed_v<T>) return static_cast<uint64_t>(static_cast<int64_t>(value));
    else return static_cast<uint64_t>(value);
}

void record(const char* method, const void* object, std::vector<uint64_t> args);
// S_OK, or the failure a test injected for this method.
HRESULT injected(const char* method);

// Logs the call and returns the failure a test injected for it, if any.
template <class... A>
HRESULT enter(const char* method, const void* object, A... args) {
    record(method, object, {word(args)...});
    return injected(method);
}

// The same for calls whose arguments are assembled by hand (records).
inline HRESULT enterwords(const char* method, const void* object, std::vector<uint64_t> args) {
    record(method, object, std::move(args));
    return injected(method);
}
// A rectangle's four members, or nothing for a null rectangle.
inline void append(std::vector<uint64_t>& args, const RECT* rect) {
    if (rect) args.insert(args.end(), {word(rect->left), word(rect->top), word(rect->right), word(rect->bottom)});
}

// Bytes per pixel of the formats the stand-in stores; 0 for any other.
UINT bytesperpixel(D3DFORMAT format);
bool isdepthformat(D3DFORMAT format);
bool isbackbufferformat(D3DFORMAT format);
UINT pitchfor(UINT rowbytes);

// Size limits of what the stand-in makes: vertex and index buffers in bytes,
// and the width and height of back buffers and of the other surfaces that are
// not textures.
constexpr UINT maxbufferbytes = 64u << 20;
constexpr UINT maxsurfaceedge = 8192;

// Takes a reference on `next` and drops the one on `slot`.
template <class T>
void hold(T*& slot, T* next) {
    if (next) next->AddRef();
    if (slot) slot->Release();
    slot = next;
}

// A 2D block of texels with its own lock state: surfaces, texture levels,
// cube faces, back buffers and depth buffers.
class Surface final : public platform::com::refcounted<IDirect3DSurface9> {
public:
    Surface(UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool, bool lockable);
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    D3DSURFACE_DESC describe() const;
    HRESULT lock(D3DLOCKED_RECT* locked, const RECT* rect);
    HRESULT unlock();
    uint8_t* row(UINT y) { return bits.data() + size_t(y) * pitch; }

    const UINT width, height;
    const D3DFORMAT format;
    const DWORD usage;
    const D3DPOOL pool;
    const bool lockable;
    const UINT pitch;
    std::vector<uint8_t> bits;
    bool locked = false;
};

// A 3D block of texels: one level of a volume texture.
struct Volume {
    Volume(UINT width, UINT height, UINT depth, D3DFORMAT format);
    const UINT width, height, depth;
    const D3DFORMAT format;
    const UINT bpp, rowpitch, slicepitch;
    std::vector<uint8_t> bits;
    bool locked = false;
};

class Texture final : public platform::com::refcounted<IDirect3DTexture9> {
public:
    Texture(std::vector<Surface*> levels, D3DPOOL pool);
    DWORD GetLevelCount() override { return DWORD(levels.size()); }
    void GenerateMipSubLevels() override;
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    std::vector<Surface*> levels;
    const D3DPOOL pool;

protected:
    ~Texture() override;
};

class CubeTexture final : public platform::com::refcounted<IDirect3DCubeTexture9> {
public:
    explicit CubeTexture(std::vector<Surface*> faces, UINT levels);
    DWORD GetLevelCount() override { return levelcount; }
    void GenerateMipSubLevels() override;
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(DWORD face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(DWORD face, UINT level) override;

    std::vector<Surface*> surfaces;  // face * levelcount + level
    const UINT levelcount;

protected:
    ~CubeTexture() override;
};

class VolumeTexture final : public platform::com::refcounted<IDirect3DVolumeTexture9> {
public:
    VolumeTexture(std::vector<std::unique_ptr<Volume>> levels, D3DPOOL pool) : levels(std::move(levels)), pool(pool) {}
    DWORD GetLevelCount() override { return DWORD(levels.size()); }
    void GenerateMipSubLevels() override;
    HRESULT GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) override;
    HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) override;
    HRESULT UnlockBox(UINT level) override;

    std::vector<std::unique_ptr<Volume>> levels;
    const D3DPOOL pool;
};

template <class Interface>
class Buffer final : public platform::com::refcounted<Interface> {
public:
    Buffer(const char* kind, UINT length) : kind(kind), bits(length) {}
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;

    const std::string kind;
    std::vector<uint8_t> bits;
    bool locked = false;
};
using VertexBuffer = Buffer<IDirect3DVertexBuffer9>;
using IndexBuffer = Buffer<IDirect3DIndexBuffer9>;

class VertexDeclaration final : public platform::com::refcounted<IDirect3DVertexDeclaration9> {
public:
    explicit VertexDeclaration(std::vector<D3DVERTEXELEMENT9> elements) : elements(std::move(elements)) {}
    std::vector<D3DVERTEXELEMENT9> elements;
};

template <class Interface>
class Shader final : public platform::com::refcounted<Interface> {
public:
    explicit Shader(std::vector<DWORD> tokens) : tokens(std::move(tokens)) {}
    std::vector<DWORD> tokens;
};

class EventQuery final : public platform::com::refcounted<IDirect3DQuery9> {
public:
    HRESULT Issue(DWORD flags) override;
    HRESULT GetData(void* data, DWORD size, DWORD flags) override;
    int notyet = 0;
};

class SwapChain final : public platform::com::refcounted<IDirect3DSwapChain9> {
public:
    explicit SwapChain(const D3DPRESENT_PARAMETERS& parameters);
    HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirtyRegion,
                    DWORD flags) override;
    HRESULT GetBackBuffer(UINT index, DWORD type, IDirect3DSurface9** surface) override;

    const D3DPRESENT_PARAMETERS parameters;
    std::vector<Surface*> backbuffers;
    int presents = 0;

protected:
    ~SwapChain() override;
};

// Fills in what the caller left to Direct3D (back-buffer size from the window
// in windowed mode, format from the desktop, one back buffer) and checks the
// rest; D3DERR_INVALIDCALL for parameters no device could take.
HRESULT completeparameters(D3DPRESENT_PARAMETERS& parameters, HWND focus, const D3DDISPLAYMODE& desktop);

IDirect3DDevice9* createdevice(IDirect3D9* direct3d, const adapter& adapter, HWND focus,
                               const D3DPRESENT_PARAMETERS& parameters);

}  // namespace d3d9::standin
