// Reading and setting the native pointer behind a Java peer object. A peer
// holds a tavrin.peer.PeerReference in its field "reference"; the reference's
// long field "peer" carries the whole 64-bit pointer. Peer.init must have run.
#pragma once
#include <jni.h>

#include "platform/com/unknown.h"
#include "tavrin/jni/export.h"
#include "tavrin/peer/nativeheappeer.h"

namespace tavrin::peer {

// Null when Peer.init has not run, or the peer holds no reference.
TAVRIN_EXPORT NativeHeapPeer* getNativePeer(JNIEnv* env, jobject peer);
TAVRIN_EXPORT platform::com::IUnknown* getCOMPeer(JNIEnv* env, jobject peer);

// Stores the pointer through the reference's setPeer(long); does nothing when
// Peer.init has not run or the peer holds no reference.
TAVRIN_EXPORT void setNativePeer(JNIEnv* env, jobject peer, NativeHeapPeer* pointer);
TAVRIN_EXPORT void setCOMPeer(JNIEnv* env, jobject peer, platform::com::IUnknown* pointer);

// Stores the pointer in the object's long field "nativePointer", looked up on
// every call; a missing field leaves NoSuchFieldError pending.
TAVRIN_EXPORT void setNativePointer(JNIEnv* env, jobject object, void* pointer);

// The IDs Peer.init caches: "reference" of the peer class, "setPeer" (J)V and
// "peer" J of the reference class.
struct peerids {
    jfieldID reference = nullptr;
    jmethodID setpeer = nullptr;
    jfieldID peer = nullptr;
};
peerids& cachedpeerids();

}  // namespace tavrin::peer
