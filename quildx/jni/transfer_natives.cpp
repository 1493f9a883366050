// Uploads and downloads of resource contents between native memory that Java
// owns (packed rows at `data`) and locked Direct3D resources, and the raw lock
// of vertex and index buffers. A 0 handle or address, a region outside the
// resource level, or a row length past the region's width in bytes (or a
// negative size) is refused before anything is locked.
#include "quildx/jni/frame.h"
#include "quildx/jni/handles.h"
#include "quildx/transfers.h"

using namespace quildx;

namespace {

// Java passes the address of its native memory as a jlong; this turns it back into a byte pointer
// for the row copies.
uint8_t* memoryat(jlong data) { return fromhandle<uint8_t>(data); }

// Serves both Upload and Download of a 2D texture. The same level is used to describe, lock and
// unlock, so all three lambdas must agree on it.
jint texture(direction way, jlong handle, jint level, jint x, jint y, jint width, jint height, jint rowBytes,
             jint flags, jlong data) {
    return on<IDirect3DTexture9>(handle, [&](IDirect3DTexture9& t) {
        // Checked inside the body, so a 0 handle and a 0 address both give D3DERR_INVALIDCALL, and
        // nothing is described or locked for either.
        if (!data) return D3DERR_INVALIDCALL;
        // transferrect describes the level first, then locks only the rectangle x..x+width by
        // y..y+height. For example, x 16 and width 32 give left 16 and right 48, which covers
        // columns 16 to 47. Unlock runs only if the lock succeeded.
        return transferrect(
            way, flatregion(x, y, width, height), rowBytes, memoryat(data),
            [&](D3DSURFACE_DESC* d) { return t.GetLevelDesc(UINT(level), d); },
            [&](D3DLOCKED_RECT* l, const RECT* r) { return t.LockRect(UINT(level), l, r, DWORD(flags)); },
            [&] { t.UnlockRect(UINT(level)); });
    });
}

// Like texture, but the lock and unlock also name the cube face. GetLevelDesc takes no face, so
// the region is checked against the level's size shared by all faces.
jint cube(direction way, jlong handle, jint face, jint level, jint x, jint y, jint width, jint height, jint rowBytes,
          jint flags, jlong data) {
    return on<IDirect3DCubeTexture9>(handle, [&](IDirect3DCubeTexture9& t) {
        if (!data) return D3DERR_INVALIDCALL;
        return transferrect(
            way, flatregion(x, y, width, height), rowBytes, memoryat(data),
            [&](D3DSURFACE_DESC* d) { return t.GetLevelDesc(UINT(level), d); },
            [&](D3DLOCKED_RECT* l, const RECT* r) {
                // The face is cast to DWORD and passed to LockRect unchecked.
                return t.LockRect(DWORD(face), UINT(level), l, r, DWORD(flags));
            },
            [&] { t.UnlockRect(DWORD(face), UINT(level)); });
    });
}

// A surface has a single level, so there is no level argument: GetDesc describes it, and LockRect
// and UnlockRect take only the rectangle and flags.
jint surface(direction way, jlong handle, jint x, jint y, jint width, jint height, jint rowBytes, jint flags,
             jlong data) {
    return on<IDirect3DSurface9>(handle, [&](IDirect3DSurface9& s) {
        if (!data) return D3DERR_INVALIDCALL;
        return transferrect(
            way, flatregion(x, y, width, height), rowBytes, memoryat(data),
            [&](D3DSURFACE_DESC* d) { return s.GetDesc(d); },
            [&](D3DLOCKED_RECT* l, const RECT* r) { return s.LockRect(l, r, DWORD(flags)); }, [&] { s.UnlockRect(); });
    });
}

jint volume(direction way, jlong handle, jint level, jint x, jint y, jint z, jint width, jint height, jint depth,
            jint rowBytes, jint flags, jlong data) {
    return on<IDirect3DVolumeTexture9>(handle, [&](IDirect3DVolumeTexture9& t) {
        if (!data) return D3DERR_INVALIDCALL;
        // transferbox treats data as depth slices of height packed rows each. For example, width 4
        // in a 4-byte format with rowBytes 16, height 8 and depth 2 uses 256 bytes, with slice 1
        // starting at byte 128.
        return transferbox(
            way, region{x, y, z, width, height, depth}, rowBytes, memoryat(data),
            [&](D3DVOLUME_DESC* d) { return t.GetLevelDesc(UINT(level), d); },
            [&](D3DLOCKED_BOX* l, const D3DBOX* b) { return t.LockBox(UINT(level), l, b, DWORD(flags)); },
            [&] { t.UnlockBox(UINT(level)); });
    });
}

// Vertex and index buffers lock alike: one routine serves both classes.
jint buffer(direction way, jlong handle, jint offset, jint size, jint flags, jlong data) {
    return on<IDirect3DBuffer9>(handle, [&](IDirect3DBuffer9& b) {
        // Negative offset or size are refused because the UINT casts below would turn them into
        // huge values. A size of 0 passes and copies nothing.
        if (!data || offset < 0 || size < 0) return D3DERR_INVALIDCALL;
        void* locked = nullptr;
        HRESULT hr = b.Lock(UINT(offset), UINT(size), &locked, DWORD(flags));
        // On a failed lock nothing is copied and Unlock is not called.
        if (FAILED(hr)) return hr;
        // The range is copied as one row of size bytes with pitch 0, so copyrows makes a single
        // memcpy between the locked pointer and data.
        copyrows(way, static_cast<uint8_t*>(locked), 0, memoryat(data), size, 1);
        // The lock's HRESULT is returned after unlocking; Unlock's own result is discarded.
        b.Unlock();
        return hr;
    });
}

// Hands Java the locked address itself for direct access; the buffer stays locked until
// unlockbuffer is called on the same handle.
jlong lockbuffer(jlong handle, jint offset, jint size, jint flags) {
    return onvalue<IDirect3DBuffer9, jlong>(handle, [&](IDirect3DBuffer9& b) {
        // A negative offset or size gives 0 without locking.
        if (offset < 0 || size < 0) return jlong(0);
        void* locked = nullptr;
        // The HRESULT is not kept; Java learns of a failure only through the returned address,
        // which starts as null.
        b.Lock(UINT(offset), UINT(size), &locked, DWORD(flags));
        return tohandle(locked);
    });
}

// Unlike lockbuffer, this returns the HRESULT, or D3DERR_INVALIDCALL for a 0 handle.
jint unlockbuffer(jlong handle) {
    return on<IDirect3DBuffer9>(handle, [](IDirect3DBuffer9& b) { return b.Unlock(); });
}

}  // namespace

extern "C" {

// Each Upload and Download pair differs only in direction: upload copies data into the locked
// level, and download copies the level into data.
JNIEXPORT jint JNICALL Java_quildx_IDirect3DTexture_Upload(JNIEnv*, jclass, jlong t, jint level, jint x, jint y,
                                                           jint width, jint height, jint rowBytes, jint flags,
                                                           jlong data) {
    return texture(direction::upload, t, level, x, y, width, height, rowBytes, flags, data);
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DTexture_Download(JNIEnv*, jclass, jlong t, jint level, jint x, jint y,
                                                             jint width, jint height, jint rowBytes, jint flags,
                                                             jlong data) {
    return texture(direction::download, t, level, x, y, width, height, rowBytes, flags, data);
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DCubeTexture_Upload(JNIEnv*, jclass, jlong t, jint face, jint level,
                                                               jint x, jint y, jint width, jint height,
                                                               jint rowBytes, jint flags, jlong data) {
    return cube(direction::upload, t, face, level, x, y, width, height, rowBytes, flags, data);
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DCubeTexture_Download(JNIEnv*, jclass, jlong t, jint face, jint level,
                                                                 jint x, jint y, jint width, jint height,
                                                                 jint rowBytes, jint flags, jlong data) {
    return cube(direction::download, t, face, level, x, y, width, height, rowBytes, flags, data);
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DSurface_Upload(JNIEnv*, jclass, jlong s, jint x, jint y, jint width,
                                                           jint height, jint rowBytes, jint flags, jlong data) {
    return surface(direction::upload, s, x, y, width, height, rowBytes, flags, data);
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DSurface_Download(JNIEnv*, jclass, jlong s, jint x, jint y, jint width,
                                                             jint height, jint rowBytes, jint flags, jlong data) {
    return surface(direction::download, s, x, y, width, height, rowBytes, flags, data);
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DVolumeTexture_Upload(JNIEnv*, jclass, jlong t, jint level, jint x,
                                                                 jint y, jint z, jint width, jint height, jint depth,
                                                                 jint rowBytes, jint flags, jlong data) {
    return volume(direction::upload, t, level, x, y, z, width, height, depth, rowBytes, flags, data);
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DVolumeTexture_Download(JNIEnv*, jclass, jlong t, jint level, jint x,
                                                                   jint y, jint z, jint width, jint height,
                                                                   jint depth, jint rowBytes, jint flags,
                                                                   jlong data) {
    return volume(direction::download, t, level, x, y, z, width, height, depth, rowBytes, flags, data);
}

// Vertex and index buffer natives share buffer, lockbuffer and unlockbuffer, and the handle is
// read as IDirect3DBuffer9 whichever class calls.
JNIEXPORT jint JNICALL Java_quildx_IDirect3DVertexBuffer_Upload(JNIEnv*, jclass, jlong b, jint offset, jint size,
                                                                jint flags, jlong data) {
    return buffer(direction::upload, b, offset, size, flags, data);
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DIndexBuffer_Upload(JNIEnv*, jclass, jlong b, jint offset, jint size,
                                                               jint flags, jlong data) {
    return buffer(direction::upload, b, offset, size, flags, data);
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DVertexBuffer_Download(JNIEnv*, jclass, jlong b, jint offset, jint size,
                                                                  jint flags, jlong data) {
    return buffer(direction::download, b, offset, size, flags, data);
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DIndexBuffer_Download(JNIEnv*, jclass, jlong b, jint offset, jint size,
                                                                 jint flags, jlong data) {
    return buffer(direction::download, b, offset, size, flags, data);
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DVertexBuffer_Lock(JNIEnv*, jclass, jlong b, jint offset, jint size,
                                                               jint flags) {
    return lockbuffer(b, offset, size, flags);
}

JNIEXPORT jlong JNICALL Java_quildx_IDirect3DIndexBuffer_Lock(JNIEnv*, jclass, jlong b, jint offset, jint size,
                                                              jint flags) {
    return lockbuffer(b, offset, size, flags);
}

JNIEXPORT jint JNICALL Java_quildx_IDirect3DVertexBuffer_Unlock(JNIEnv*, jclass, jlong b) { return unlockbuffer(b); }

JNIEXPORT jint JNICALL Java_quildx_IDirect3DIndexBuffer_Unlock(JNIEnv*, jclass, jlong b) { return unlockbuffer(b); }

}  // extern "C"
