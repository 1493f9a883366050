/*
 * Moves native pointers between C++ and Java peer objects through JNI. The peer getters and
 * setters share one path: they fetch the peer's "reference" object using IDs from cachedpeerids,
 * then either read its long "peer" field or call its setPeer(long). A missing cached ID, a null
 * peer or a null reference gives null from a getter and makes a setter do nothing.
 * setNativePointer instead looks up "nativePointer" on the object's own class on every call.
 * Pointers cross the jlong boundary by way of intptr_t.
 */
#include "tavrin/peer/peerfunctions.h"

#include <bit>
#include <cstdint>

namespace tavrin::peer {
namespace {

// Both getters share this body: the reference's "peer" field as a pointer.
void* peerpointer(JNIEnv* env, jobject peer) {
    // The IDs stay null until something fills the shared static, so calls made before that return
    // here without touching JNI.
    const peerids& ids = cachedpeerids();
    if (ids.reference == nullptr || ids.peer == nullptr || peer == nullptr) return nullptr;
    jobject reference = env->GetObjectField(peer, ids.reference);
    if (reference == nullptr) return nullptr;
    jlong value = env->GetLongField(reference, ids.peer);
    // The local reference from GetObjectField is freed here; otherwise every call would add one to
    // the caller's local frame.
    env->DeleteLocalRef(reference);
    // std::bit_cast requires intptr_t and void* to be the same size, so a mismatch fails to
    // compile rather than truncating.
    return std::bit_cast<void*>(static_cast<intptr_t>(value));
}

void storepeerpointer(JNIEnv* env, jobject peer, void* pointer) {
    const peerids& ids = cachedpeerids();
    if (ids.reference == nullptr || ids.setpeer == nullptr || peer == nullptr) return;
    jobject reference = env->GetObjectField(peer, ids.reference);
    if (reference == nullptr) return;
    env->CallVoidMethod(reference, ids.setpeer, static_cast<jlong>(std::bit_cast<intptr_t>(pointer)));
    env->DeleteLocalRef(reference);
}

}  // namespace

peerids& cachedpeerids() {
    // A function-local static is built once, on the first call, with its members null; callers
    // fill it through the returned non-const reference.
    static peerids ids;
    return ids;
}

NativeHeapPeer* getNativePeer(JNIEnv* env, jobject peer) {
    return static_cast<NativeHeapPeer*>(peerpointer(env, peer));
}

platform::com::IUnknown* getCOMPeer(JNIEnv* env, jobject peer) {
    return static_cast<platform::com::IUnknown*>(peerpointer(env, peer));
}

void setNativePeer(JNIEnv* env, jobject peer, NativeHeapPeer* pointer) {
    storepeerpointer(env, peer, pointer);
}

void setCOMPeer(JNIEnv* env, jobject peer, platform::com::IUnknown* pointer) {
    storepeerpointer(env, peer, pointer);
}

void setNativePointer(JNIEnv* env, jobject object, void* pointer) {
    if (object == nullptr) return;
    jclass cls = env->GetObjectClass(object);
    jfieldID field = env->GetFieldID(cls, "nativePointer", "J");
    // The class reference is freed before the field check, so both exits release it.
    env->DeleteLocalRef(cls);
    if (field == nullptr) return;
    env->SetLongField(object, field, static_cast<jlong>(std::bit_cast<intptr_t>(pointer)));
}

}  // namespace tavrin::peer
