// Base of the native objects a Java NativeHeapPeerReference owns: Java frees
// them through releasePeer, which deletes them through the virtual destructor.
#pragma once
#include "tavrin/jni/export.h"

namespace tavrin::peer {

class TAVRIN_EXPORT NativeHeapPeer {
public:
    NativeHeapPeer();
    NativeHeapPeer(const NativeHeapPeer&);
    virtual ~NativeHeapPeer();
    NativeHeapPeer& operator=(const NativeHeapPeer&);

    // True while an object at this address is constructed and not destroyed,
    // so that an address coming back from Java is checked before it is deleted.
    static bool isLive(const NativeHeapPeer* peer);
};

}  // namespace tavrin::peer
