// The natives of korvane3.graphics2.hw.NativeInterface. The Java object keeps
// its NativeInterfacePeer in the long field "peer" (the whole pointer; 0 = no
// record). Arrays are checked against count and against every index they are
// read with before anything is written; the vertex memory is the caller's.
#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <new>

#include "gorvin/criticalpin.h"
#include "gorvin/javaerror.h"
#include "gorvin/nativeinterfacepeer.h"
#include "gorvin/vertexcopies.h"
#include "platform/support/jnisupport.h"

using namespace gorvin;

namespace {

// Looked up by the first init of the process (or the first native that needs
// it, should one come before any init) in the class of the call's object.
jnisupport::fieldid peerFieldId("peer", "J");

// Throws javapending, with NoSuchFieldError pending, for a class without it.
jfieldID peerField(JNIEnv* env, jobject self) { return peerFieldId.require(env, self); }

NativeInterfacePeer* getInterfacePeer(JNIEnv* env, jobject self) {
    return jnisupport::fromjlong<NativeInterfacePeer>(env->GetLongField(self, peerField(env, self)));
}

// Before init, after release, or after an init whose record was refused.
NativeInterfacePeer& requireInterfacePeer(JNIEnv* env, jobject self) {
    NativeInterfacePeer* peer = getInterfacePeer(env, self);
    // Every native that reads or changes the record comes through here, so a missing record throws
    // before anything is stored, and nativeCall turns the throw into a pending
    // IllegalStateException.
    if (peer == nullptr) throw JavaError{"java/lang/IllegalStateException", "NativeInterface has no native record"};
    return *peer;
}

// Sets "peer" to 0, then frees the record it held; never made, or released
// already: nothing to free.
void releaseInterfacePeer(JNIEnv* env, jobject self) {
    NativeInterfacePeer* peer = getInterfacePeer(env, self);
    if (peer == nullptr) return;
    // The field is cleared before the delete, so the object never holds a freed pointer, and a
    // second release or a later init finds 0 at the null check and returns.
    env->SetLongField(self, peerField(env, self), 0);
    delete peer;
}

// Runs a native's body and raises the Java exception it ended with.
template <class Body>
void nativeCall(JNIEnv* env, Body&& body) {
    // No C++ exception may cross back into the JVM, so every native body runs inside this try and
    // leaves at most one pending Java exception.
    try {
        body();
    } catch (const JavaError& error) {
        // A javapending falls to the next handler, which raises nothing because its Java exception
        // is already pending.
        error.raise(env);
    } catch (const jnisupport::javapending&) {
    } catch (const std::bad_alloc&) {
        // Covers allocations other than the record's, since init catches the record's own
        // bad_alloc itself.
        JavaError{"java/lang/OutOfMemoryError", {}}.raise(env);
    } catch (...) {
        JavaError{"java/lang/RuntimeException", {}}.raise(env);
    }
}

// The length of a required array; null raises NullPointerException.
jsize requiredLength(JNIEnv* env, jarray array) {
    // JNI does not accept a null array for GetArrayLength, so null is turned into
    // NullPointerException first.
    if (array == nullptr) throw JavaError{"java/lang/NullPointerException", {}};
    return env->GetArrayLength(array);
}

// Arrays read at 0..count-1 must hold count elements.
void requireCount(jint count, std::initializer_list<jsize> lengths) {
    for (jsize length : lengths) {
        // For example, count 5 against a length of 4 throws for index 4 and length 4. A count of 0
        // or below never throws, and the copy loops then do nothing.
        if (count > length) throwIndexOutOfBounds(count - 1, length);
    }
}

// Model arrays read through the indices must hold every index used.
void requireIndices(const uint16_t* indices, jint count, std::initializer_list<jsize> lengths) {
    // maxIndex gives -1 for count 0 or below, so the comparison then never fails. For example,
    // indices {3, 7, 2} against lengths {10, 8, 12} pass, while lengths {10, 7, 12} throw for
    // index 7 and length 7.
    const int32_t largest = maxIndex(indices, count);
    const jsize shortest = std::min(lengths);
    if (largest >= shortest) throwIndexOutOfBounds(largest, shortest);
}

void requireTextures(const NativeInterfacePeer& peer, const uint16_t* textures, const uint16_t* indices,
                     jint count) {
    // A null texture array means untextured faces, so there is nothing to check.
    if (textures == nullptr) return;
    // badTexture reads textures[indices[i]], so the caller must already have checked the indices
    // against the texture array's length. With textureCount 4, an id of 9 throws for 9 and 4,
    // while notexture passes.
    const int32_t bad = badTexture(textures, indices, count, peer.textureCount);
    if (bad >= 0) throwIndexOutOfBounds(bad, peer.textureCount);
}

// The vertex memory is trusted caller memory, but never address 0.
VertexMemory vertexMemory(jlong address, jint offset, jint stride, jint count) {
    // With count 0 nothing is stored, so address 0 is allowed then.
    if (address == 0 && count > 0) {
        throw JavaError{"java/lang/IllegalArgumentException", "Vertex memory address 0"};
    }
    return VertexMemory(static_cast<uint64_t>(address), offset, stride);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_korvane3_graphics2_hw_NativeInterface_init(JNIEnv* env, jobject self,
                                                                        jint textureCount, jboolean bgr) {
    nativeCall(env, [&] {
        // The field is looked up before the old record is released, so a class without "peer"
        // throws and keeps whatever record it has.
        jfieldID field = peerField(env, self);
        // A record the object still holds goes first, as release frees it.
        releaseInterfacePeer(env, self);
        NativeInterfacePeer* peer = nullptr;
        try {
            // Any nonzero jboolean selects the BGR table.
            peer = new NativeInterfacePeer(textureCount, bgr != JNI_FALSE);
        } catch (const std::bad_alloc&) {
            // A negative textureCount also lands here, because bad_array_new_length is a
            // bad_alloc. "peer" then holds 0, and later natives throw IllegalStateException.
            peer = nullptr;  // refused: "peer" holds 0
        }
        env->SetLongField(self, field, jnisupport::tojlong(peer));
    });
}

JNIEXPORT void JNICALL Java_korvane3_graphics2_hw_NativeInterface_initTextureMetrics(
    JNIEnv* env, jobject self, jint texture, jbyte blend, jbyte brighten) {
    nativeCall(env, [&] {
        NativeInterfacePeer& peer = requireInterfacePeer(env, self);
        // With textureCount 4, texture 4 throws for 4 and 4. The no-texture entry at index
        // textureCount is never written and stays {0, 0}.
        if (texture < 0 || texture >= peer.textureCount) throwIndexOutOfBounds(texture, peer.textureCount);
        // The bytes are reinterpreted, so a blend of -1 becomes 255.
        peer.textureMetrics[texture] = {static_cast<uint8_t>(blend), static_cast<uint8_t>(brighten)};
    });
}

JNIEXPORT void JNICALL Java_korvane3_graphics2_hw_NativeInterface_setAmbient(JNIEnv* env, jobject self,
                                                                              jfloat ambient) {
    // The light values are only stored here; copyLighting reads them afresh on each call.
    nativeCall(env, [&] { requireInterfacePeer(env, self).ambient = ambient; });
}

JNIEXPORT void JNICALL Java_korvane3_graphics2_hw_NativeInterface_setSunColour(
    JNIEnv* env, jobject self, jfloat first, jfloat second, jfloat third, jfloat frontScale, jfloat backScale) {
    nativeCall(env, [&] {
        NativeInterfacePeer& peer = requireInterfacePeer(env, self);
        peer.sunColour[0] = first;
        peer.sunColour[1] = second;
        peer.sunColour[2] = third;
        // lightFactors multiplies these by 768 and divides them by the scaleDivisor of each
        // copyLighting call.
        peer.frontScale = frontScale;
        peer.backScale = backScale;
    });
}

JNIEXPORT void JNICALL Java_korvane3_graphics2_hw_NativeInterface_setSunDirection(JNIEnv* env, jobject self,
                                                                                   jfloat x, jfloat y, jfloat z) {
    nativeCall(env, [&] {
        NativeInterfacePeer& peer = requireInterfacePeer(env, self);
        // The direction is stored as given. The dot product in sunLitPair uses it without
        // normalising.
        peer.sunDirection[0] = x;
        peer.sunDirection[1] = y;
        peer.sunDirection[2] = z;
    });
}

JNIEXPORT void JNICALL Java_korvane3_graphics2_hw_NativeInterface_release(JNIEnv* env, jobject self) {
    nativeCall(env, [&] { releaseInterfacePeer(env, self); });
}

JNIEXPORT void JNICALL Java_korvane3_graphics2_hw_NativeInterface_copyPositions(
    JNIEnv* env, jobject, jintArray x, jintArray y, jintArray z, jshortArray indices, jint offset, jint stride,
    jint count, jlong address) {
    nativeCall(env, [&] {
        // All three lengths are read first, so a null in x, y or z throws before any pin is taken
        // or any vertex is written.
        const jsize nx = requiredLength(env, x), ny = requiredLength(env, y), nz = requiredLength(env, z);
        // Only the index array is read at 0..count-1. x, y and z are read through the indices and
        // are checked against the largest index once the indices are pinned.
        requireCount(count, {requiredLength(env, indices)});
        // The address is checked before any array is pinned, so every argument error is raised
        // before pinning.
        const VertexMemory out = vertexMemory(address, offset, stride, count);
        CriticalPin<int32_t> px(env, x), py(env, y), pz(env, z);
        CriticalPin<uint16_t> pindices(env, indices);
        // The index values can be read only once the array is pinned, so this check comes after
        // the pins but before any store.
        requireIndices(pindices.get(), count, {nx, ny, nz});
        copyPositions(px.get(), py.get(), pz.get(), pindices.get(), count, out);
    });
}

JNIEXPORT void JNICALL Java_korvane3_graphics2_hw_NativeInterface_copyColours(
    JNIEnv* env, jobject self, jshortArray hsl, jbyteArray transparency, jshortArray textures, jint lightness,
    jshortArray indices, jint offset, jint stride, jint count, jlong address) {
    nativeCall(env, [&] {
        const NativeInterfacePeer& peer = requireInterfacePeer(env, self);
        const jsize nhsl = requiredLength(env, hsl), ntransparency = requiredLength(env, transparency);
        // With no texture array, the hsl length stands in, so it never lowers the shortest bound
        // that the indices are checked against.
        const jsize ntextures = textures == nullptr ? nhsl : env->GetArrayLength(textures);
        requireCount(count, {requiredLength(env, indices)});
        const VertexMemory out = vertexMemory(address, offset, stride, count);
        CriticalPin<int16_t> phsl(env, hsl);
        CriticalPin<uint8_t> ptransparency(env, transparency);
        CriticalPin<uint16_t> ptextures(env, textures), pindices(env, indices);
        requireIndices(pindices.get(), count, {nhsl, ntransparency, ntextures});
        // This must follow requireIndices, because it reads the texture array at each index.
        requireTextures(peer, ptextures.get(), pindices.get(), count);
        // A negative lightness becomes a large unsigned value. tableIndexEight still clamps its
        // scaled bits to 2..126, and the grey of textureShadeFour becomes 255.
        copyColours(peer, phsl.get(), ptransparency.get(), ptextures.get(), static_cast<uint32_t>(lightness),
                    pindices.get(), count, out);
    });
}

JNIEXPORT void JNICALL Java_korvane3_graphics2_hw_NativeInterface_copyLighting(
    JNIEnv* env, jobject self, jshortArray hsl, jbyteArray transparency, jshortArray textures, jshortArray nx,
    jshortArray ny, jshortArray nz, jbyteArray magnitudes, jint lightness, jint scaleDivisor,
    jshortArray indices, jint offset, jint stride, jint count, jlong address) {
    nativeCall(env, [&] {
        const NativeInterfacePeer& peer = requireInterfacePeer(env, self);
        const jsize nhsl = requiredLength(env, hsl), ntransparency = requiredLength(env, transparency);
        const jsize ntextures = textures == nullptr ? nhsl : env->GetArrayLength(textures);
        // The normals and magnitudes are read at 0..count-1, not through the indices, so they are
        // checked against count rather than in requireIndices.
        requireCount(count, {requiredLength(env, nx), requiredLength(env, ny), requiredLength(env, nz),
                             requiredLength(env, magnitudes), requiredLength(env, indices)});
        const VertexMemory out = vertexMemory(address, offset, stride, count);
        CriticalPin<int16_t> phsl(env, hsl);
        CriticalPin<uint8_t> ptransparency(env, transparency);
        CriticalPin<uint16_t> ptextures(env, textures);
        CriticalPin<int16_t> pnx(env, nx), pny(env, ny), pnz(env, nz);
        CriticalPin<uint8_t> pmagnitudes(env, magnitudes);
        CriticalPin<uint16_t> pindices(env, indices);
        // The normal arrays are not in this list, because they are indexed by vertex rather than
        // by model element.
        requireIndices(pindices.get(), count, {nhsl, ntransparency, ntextures});
        requireTextures(peer, ptextures.get(), pindices.get(), count);
        copyLighting(peer, phsl.get(), ptransparency.get(), ptextures.get(), pnx.get(), pny.get(), pnz.get(),
                     pmagnitudes.get(), static_cast<uint32_t>(lightness), scaleDivisor, pindices.get(), count,
                     out);
    });
}

JNIEXPORT void JNICALL Java_korvane3_graphics2_hw_NativeInterface_copyNormals(
    JNIEnv* env, jobject, jshortArray nx, jshortArray ny, jshortArray nz, jbyteArray magnitudes, jfloat scale,
    jfloat defaultScale, jint offset, jint stride, jint count, jlong address) {
    nativeCall(env, [&] {
        // copyNormals reads every array directly at 0..count-1, so a count check is all the bounds
        // checking it needs.
        requireCount(count, {requiredLength(env, nx), requiredLength(env, ny), requiredLength(env, nz),
                             requiredLength(env, magnitudes)});
        const VertexMemory out = vertexMemory(address, offset, stride, count);
        CriticalPin<int16_t> pnx(env, nx), pny(env, ny), pnz(env, nz);
        CriticalPin<uint8_t> pmagnitudes(env, magnitudes);
        copyNormals(pnx.get(), pny.get(), pnz.get(), pmagnitudes.get(), scale, defaultScale, count, out);
    });
}

JNIEXPORT void JNICALL Java_korvane3_graphics2_hw_NativeInterface_copyTexCoords(
    JNIEnv* env, jobject, jfloatArray u, jfloatArray v, jint offset, jint stride, jint count, jlong address) {
    nativeCall(env, [&] {
        // u and v are read by vertex number, so count alone bounds them.
        requireCount(count, {requiredLength(env, u), requiredLength(env, v)});
        const VertexMemory out = vertexMemory(address, offset, stride, count);
        CriticalPin<uint32_t> pu(env, u), pv(env, v);  // the floats' bits, unchanged
        copyTexCoords(pu.get(), pv.get(), count, out);
    });
}

}  // extern "C"
