// Resources that own memory: surfaces, textures and their levels, volumes,
// vertex and index buffers; declarations, shaders, event queries and swap
// chains. Locks hand out the memory with a pitch rounded up past the packed
// row, so callers that ignore the pitch are caught.
#include "platform/d3d9/internal.h"

namespace d3d9::standin {

// Each row's stride is the packed row (width times bytes per pixel) rounded up by pitchfor, and
// the storage is pitch times height bytes. For example, a width of 100 in a 4-byte format is a
// 400-byte row, which becomes a 512-byte pitch with the default 256-byte alignment.
Surface::Surface(UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool, bool lockable)
    : width(width), height(height), format(format), usage(usage), pool(pool), lockable(lockable),
      pitch(pitchfor(width * bytesperpixel(format))), bits(size_t(pitch) * height) {}

// Both description methods and every texture's level description come from here. The multisample
// members are always zero.
D3DSURFACE_DESC Surface::describe() const {
    return D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, usage, pool, 0, 0, width, height};
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    // An injected failure returns before the null check, so the call is logged but the description
    // is left unwritten.
    if (HRESULT hr = enter("Surface.GetDesc", this); FAILED(hr)) return hr;
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = describe();
    return S_OK;
}

// Shared by the surface's own LockRect and by texture and cube-face locks, which do their own
// logging first. A null rect locks the whole surface.
HRESULT Surface::lock(D3DLOCKED_RECT* locked, const RECT* rect) {
    RECT whole{0, 0, int32_t(width), int32_t(height)};
    const RECT& r = rect ? *rect : whole;
    // A second lock before an unlock fails, as does a lock on a surface made without the lockable
    // flag.
    if (!locked || !lockable || this->locked) return D3DERR_INVALIDCALL;
    // Empty rectangles (left == right) and edges equal to the width or height pass. Negative or
    // reversed edges, or edges past the surface, fail before any state changes.
    if (r.left < 0 || r.top < 0 || r.left > r.right || r.top > r.bottom || r.right > int32_t(width) ||
        r.bottom > int32_t(height))
        return D3DERR_INVALIDCALL;
    // The surface is marked locked only after every check has passed, so a rejected lock leaves it
    // unlockable again.
    this->locked = true;
    locked->Pitch = int32_t(pitch);
    // Points at the rect's top-left texel. For example, top 2, left 3, a 512-byte pitch and 4
    // bytes per pixel give an offset of 2 * 512 + 3 * 4 = 1036.
    locked->pBits = row(UINT(r.top)) + size_t(r.left) * bytesperpixel(format);
    return S_OK;
}

HRESULT Surface::unlock() {
    // Unlocking a surface that is not locked, including a second unlock in a row, fails.
    if (!locked) return D3DERR_INVALIDCALL;
    locked = false;
    return S_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    // The log gets the rect's four edges only when a rect is given, then the flags, so a null rect
    // logs just the flags.
    std::vector<uint64_t> args;
    append(args, rect);
    args.push_back(flags);
    if (HRESULT hr = enterwords("Surface.LockRect", this, std::move(args)); FAILED(hr)) return hr;
    return lock(locked, rect);
}

HRESULT Surface::UnlockRect() {
    if (HRESULT hr = enter("Surface.UnlockRect", this); FAILED(hr)) return hr;
    return unlock();
}

// The slice pitch is the padded row pitch times the height, so rows within a slice keep the same
// stride as a 2D lock.
Volume::Volume(UINT width, UINT height, UINT depth, D3DFORMAT format)
    : width(width), height(height), depth(depth), format(format), bpp(bytesperpixel(format)), rowpitch(pitchfor(width * bpp)),
      slicepitch(rowpitch * height), bits(size_t(slicepitch) * depth) {}

Texture::Texture(std::vector<Surface*> levels, D3DPOOL pool) : levels(std::move(levels)), pool(pool) {}

// The texture owns one reference per level. A surface handed out through GetSurfaceLevel stays
// alive while its caller still holds it.
Texture::~Texture() {
    for (Surface* s : levels) s->Release();
}

// Only logged; level contents are not touched.
void Texture::GenerateMipSubLevels() { enter("Texture.GenerateMipSubLevels", this); }

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (HRESULT hr = enter("Texture.GetLevelDesc", this, level); FAILED(hr)) return hr;
    if (!desc || level >= levels.size()) return D3DERR_INVALIDCALL;
    *desc = levels[level]->describe();
    return S_OK;
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (HRESULT hr = enter("Texture.GetSurfaceLevel", this, level); FAILED(hr)) return hr;
    if (!surface || level >= levels.size()) return D3DERR_INVALIDCALL;
    // The caller receives its own reference and must release it.
    levels[level]->AddRef();
    *surface = levels[level];
    return S_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    std::vector<uint64_t> args{level};
    append(args, rect);
    args.push_back(flags);
    if (HRESULT hr = enterwords("Texture.LockRect", this, std::move(args)); FAILED(hr)) return hr;
    // The level is checked here, and the null output, the lockable flag and the rect are checked
    // by Surface::lock.
    if (level >= levels.size()) return D3DERR_INVALIDCALL;
    return levels[level]->lock(locked, rect);
}

HRESULT Texture::UnlockRect(UINT level) {
    if (HRESULT hr = enter("Texture.UnlockRect", this, level); FAILED(hr)) return hr;
    if (level >= levels.size()) return D3DERR_INVALIDCALL;
    return levels[level]->unlock();
}

CubeTexture::CubeTexture(std::vector<Surface*> faces, UINT levels) : surfaces(std::move(faces)), levelcount(levels) {}

CubeTexture::~CubeTexture() {
    for (Surface* s : surfaces) s->Release();
}

void CubeTexture::GenerateMipSubLevels() { enter("CubeTexture.GenerateMipSubLevels", this); }

// Every face of a level has the same description: face 0's.
HRESULT CubeTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (HRESULT hr = enter("CubeTexture.GetLevelDesc", this, level); FAILED(hr)) return hr;
    if (!desc || level >= levelcount) return D3DERR_INVALIDCALL;
    *desc = surfaces[level]->describe();
    return S_OK;
}

HRESULT CubeTexture::LockRect(DWORD face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    std::vector<uint64_t> args{face, level};
    append(args, rect);
    args.push_back(flags);
    if (HRESULT hr = enterwords("CubeTexture.LockRect", this, std::move(args)); FAILED(hr)) return hr;
    if (face >= 6 || level >= levelcount) return D3DERR_INVALIDCALL;
    // Faces are stored level-major per face. For example, face 2 and level 1 with 3 levels give
    // index 2 * 3 + 1 = 7.
    return surfaces[face * levelcount + level]->lock(locked, rect);
}

HRESULT CubeTexture::UnlockRect(DWORD face, UINT level) {
    if (HRESULT hr = enter("CubeTexture.UnlockRect", this, face, level); FAILED(hr)) return hr;
    if (face >= 6 || level >= levelcount) return D3DERR_INVALIDCALL;
    return surfaces[face * levelcount + level]->unlock();
}

void VolumeTexture::GenerateMipSubLevels() { enter("VolumeTexture.GenerateMipSubLevels", this); }

HRESULT VolumeTexture::GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) {
    if (HRESULT hr = enter("VolumeTexture.GetLevelDesc", this, level); FAILED(hr)) return hr;
    if (!desc || level >= levels.size()) return D3DERR_INVALIDCALL;
    const Volume& v = *levels[level];
    *desc = D3DVOLUME_DESC{v.format, D3DRTYPE_VOLUME, 0, pool, v.width, v.height, v.depth};
    return S_OK;
}

HRESULT VolumeTexture::LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) {
    std::vector<uint64_t> args{level};
    // Box edges are logged in member order, Left through Back, followed by the flags.
    if (box) args.insert(args.end(), {box->Left, box->Top, box->Right, box->Bottom, box->Front, box->Back});
    args.push_back(flags);
    if (HRESULT hr = enterwords("VolumeTexture.LockBox", this, std::move(args)); FAILED(hr)) return hr;
    if (level >= levels.size() || !locked) return D3DERR_INVALIDCALL;
    Volume& v = *levels[level];
    D3DBOX whole{0, 0, v.width, v.height, 0, v.depth};
    const D3DBOX& b = box ? *box : whole;
    // Unsigned edges need no negative check. Empty boxes and edges equal to the size pass.
    if (v.locked || b.Left > b.Right || b.Top > b.Bottom || b.Front > b.Back || b.Right > v.width ||
        b.Bottom > v.height || b.Back > v.depth)
        return D3DERR_INVALIDCALL;
    v.locked = true;
    locked->RowPitch = int32_t(v.rowpitch);
    locked->SlicePitch = int32_t(v.slicepitch);
    // Offset = Front * slicepitch + Top * rowpitch + Left * bpp, all computed in size_t.
    locked->pBits = v.bits.data() + size_t(b.Front) * v.slicepitch + size_t(b.Top) * v.rowpitch + size_t(b.Left) * v.bpp;
    return S_OK;
}

HRESULT VolumeTexture::UnlockBox(UINT level) {
    if (HRESULT hr = enter("VolumeTexture.UnlockBox", this, level); FAILED(hr)) return hr;
    if (level >= levels.size() || !levels[level]->locked) return D3DERR_INVALIDCALL;
    levels[level]->locked = false;
    return S_OK;
}

template <class Interface>
HRESULT Buffer<Interface>::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    // The logged method name is kind plus ".Lock", so vertex and index buffers are logged and
    // failed separately by their kind string.
    if (HRESULT hr = enter((kind + ".Lock").c_str(), this, offset, size, flags); FAILED(hr)) return hr;
    // size 0 locks from the offset to the end
    if (!data || locked || offset > bits.size() || size > bits.size() - offset) return D3DERR_INVALIDCALL;
    locked = true;
    *data = bits.data() + offset;
    return S_OK;
}

template <class Interface>
HRESULT Buffer<Interface>::Unlock() {
    if (HRESULT hr = enter((kind + ".Unlock").c_str(), this); FAILED(hr)) return hr;
    if (!locked) return D3DERR_INVALIDCALL;
    locked = false;
    return S_OK;
}

// Explicit instantiation makes Lock and Unlock, defined only in this file, available for both
// buffer kinds.
template class Buffer<IDirect3DVertexBuffer9>;
template class Buffer<IDirect3DIndexBuffer9>;

HRESULT EventQuery::Issue(DWORD flags) {
    if (HRESULT hr = enter("Query.Issue", this, flags); FAILED(hr)) return hr;
    // Only end-of-command event issues are accepted.
    if (flags != D3DISSUE_END) return D3DERR_INVALIDCALL;
    // Reads the test setting at Issue time. With the default of 2, the next two GetData calls
    // return S_FALSE and the third returns S_OK.
    notyet = current().queryrounds;
    return S_OK;
}

HRESULT EventQuery::GetData(void* data, DWORD size, DWORD flags) {
    if (HRESULT hr = enter("Query.GetData", this, data, size, flags); FAILED(hr)) return hr;
    // A query that was never issued answers S_OK at once. The data buffer is never written.
    if (notyet > 0) {
        --notyet;
        return S_FALSE;
    }
    return S_OK;
}

SwapChain::SwapChain(const D3DPRESENT_PARAMETERS& parameters) : parameters(parameters) {
    // Makes one surface per BackBufferCount; the chain keeps the reference each new surface starts
    // with and drops it in the destructor.
    for (UINT i = 0; i < parameters.BackBufferCount; ++i)
        backbuffers.push_back(new Surface(parameters.BackBufferWidth, parameters.BackBufferHeight,
                                          parameters.BackBufferFormat, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                                          (parameters.Flags & 1) != 0));  // lockable back buffer flag
}

SwapChain::~SwapChain() {
    for (Surface* s : backbuffers) s->Release();
}

HRESULT SwapChain::Present(const RECT* source, const RECT* dest, HWND window, const void* dirtyRegion,
                           DWORD flags) {
    if (HRESULT hr = enter("SwapChain.Present", this, source, dest, window, dirtyRegion, flags); FAILED(hr))
        return hr;
    // Only counted, for the presents() query; no surfaces change.
    ++presents;
    return S_OK;
}

HRESULT SwapChain::GetBackBuffer(UINT index, DWORD type, IDirect3DSurface9** surface) {
    if (HRESULT hr = enter("SwapChain.GetBackBuffer", this, index, type); FAILED(hr)) return hr;
    if (!surface || index >= backbuffers.size()) return D3DERR_INVALIDCALL;
    // The caller owns the added reference.
    backbuffers[index]->AddRef();
    *surface = backbuffers[index];
    return S_OK;
}

}  // namespace d3d9::standin
