#include "tavrin/peer/nativeheappeer.h"

#include <mutex>
#include <unordered_set>

namespace tavrin::peer {
namespace {

// Live peers by address; never destroyed, since peers may outlive statics.
struct liveset {
    std::mutex lock;
    std::unordered_set<const NativeHeapPeer*> peers;
};

liveset& livepeers() {
    static liveset* set = new liveset;
    return *set;
}

void track(const NativeHeapPeer* peer, bool live) {
    liveset& set = livepeers();
    std::lock_guard guard(set.lock);
    if (live) set.peers.insert(peer); else set.peers.erase(peer);
}

}  // namespace

NativeHeapPeer::NativeHeapPeer() { track(this, true); }

// Copies nothing: the class has no state of its own.
NativeHeapPeer::NativeHeapPeer(const NativeHeapPeer&) { track(this, true); }

NativeHeapPeer::~NativeHeapPeer() { track(this, false); }

NativeHeapPeer& NativeHeapPeer::operator=(const NativeHeapPeer&) { return *this; }

bool NativeHeapPeer::isLive(const NativeHeapPeer* peer) {
    liveset& set = livepeers();
    std::lock_guard guard(set.lock);
    return set.peers.count(peer) != 0;
}

}  // namespace tavrin::peer
