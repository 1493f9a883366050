// Natives of tavrin.peer: Peer.init caches the IDs the peer functions use;
// the reference classes release what their "peer" points to. A handle from
// Java is checked against the objects still alive before it is used, so a
// zero or already released handle raises IllegalStateException instead of
// being called through.
#include <jni.h>

#include "platform/com/unknown.h"
#include "platform/support/jnisupport.h"
#include "tavrin/jni/nativeframe.h"
#include "tavrin/peer/nativeheappeer.h"
#include "tavrin/peer/peerfunctions.h"

using namespace tavrin::peer;
using jnisupport::fromjlong;
using jnisupport::raise;
using tavrin::jni::nativecall;

namespace {

// The COM object behind a handle, or null with IllegalStateException pending.
platform::com::IUnknown* livecomobject(JNIEnv* env, platform::com::IUnknown* object) {
    if (object == nullptr) {
        raise(env, "java/lang/IllegalStateException", "Null COM peer");
        return nullptr;
    }
    if (!platform::com::islive(object)) {
        raise(env, "java/lang/IllegalStateException", "Released COM peer");
        return nullptr;
    }
    return object;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_tavrin_peer_Peer_init(JNIEnv* env, jclass peerclass, jclass referenceclass) {
    nativecall<void>(env, nullptr, [&] {
        if (referenceclass == nullptr) {
            raise(env, "java/lang/NullPointerException", "referenceClass");
            return;
        }
        // The IDs are used on every peer's reference: a class outside the
        // reference hierarchy (or a primitive class) would hand the JVM wrong IDs.
        jclass expected = env->FindClass("tavrin/peer/PeerReference");
        if (expected == nullptr) return;
        const bool isreference = env->IsAssignableFrom(referenceclass, expected);
        env->DeleteLocalRef(expected);
        if (!isreference) {
            raise(env, "java/lang/IllegalArgumentException", "referenceClass is not a tavrin.peer.PeerReference");
            return;
        }
        peerids ids;
        ids.reference = env->GetFieldID(peerclass, "reference", "Ltavrin/peer/PeerReference;");
        if (ids.reference == nullptr) return;
        ids.setpeer = env->GetMethodID(referenceclass, "setPeer", "(J)V");
        if (ids.setpeer == nullptr) return;
        ids.peer = env->GetFieldID(referenceclass, "peer", "J");
        if (ids.peer == nullptr) return;
        cachedpeerids() = ids;
    });
}

// The new reference count, zero-extended.
JNIEXPORT jlong JNICALL Java_tavrin_peer_IUnknown_AddRef(JNIEnv* env, jobject self) {
    return nativecall<jlong>(env, nullptr, [&]() -> jlong {
        platform::com::IUnknown* object = getCOMPeer(env, self);
        if (env->ExceptionCheck() || livecomobject(env, object) == nullptr) return 0;
        return object->AddRef();
    });
}

// The remaining reference count, zero-extended.
JNIEXPORT jlong JNICALL Java_tavrin_peer_IUnknownReference_releasePeer(JNIEnv* env, jobject, jlong peer) {
    return nativecall<jlong>(env, nullptr, [&]() -> jlong {
        platform::com::IUnknown* object = livecomobject(env, fromjlong<platform::com::IUnknown>(peer));
        return object ? object->Release() : 0;
    });
}

// Deletes the peer through its virtual destructor; 0 does nothing.
JNIEXPORT jlong JNICALL Java_tavrin_peer_NativeHeapPeerReference_releasePeer(JNIEnv* env, jobject, jlong peer) {
    return nativecall<jlong>(env, nullptr, [&] {
        NativeHeapPeer* object = fromjlong<NativeHeapPeer>(peer);
        if (object == nullptr) return jlong(0);
        if (!NativeHeapPeer::isLive(object)) {
            raise(env, "java/lang/IllegalStateException", "Released native peer");
            return jlong(0);
        }
        delete object;
        return jlong(0);
    });
}

}  // extern "C"
