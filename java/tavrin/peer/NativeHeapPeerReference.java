package tavrin.peer;

/** The reference of a native peer: releasing it deletes the native object. */
public class NativeHeapPeerReference extends PeerReference {
    // ---- natives (tavrin/peer/peer_natives.cpp) ----
    /** Deletes the native peer at peer (nothing for 0); returns 0. */
    public native long releasePeer(long peer);
}
