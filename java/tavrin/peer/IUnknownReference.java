package tavrin.peer;

/** The reference of a COM peer: releasing it calls Release. */
public class IUnknownReference extends PeerReference {
    // ---- natives (tavrin/peer/peer_natives.cpp) ----
    /** Release of the COM object at peer; the remaining count. */
    public native long releasePeer(long peer);
}
