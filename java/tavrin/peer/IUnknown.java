package tavrin.peer;

/** A peer of a COM object. */
public class IUnknown extends Peer {
    public IUnknown(PeerReference reference) {
        super(reference);
    }

    // ---- natives (tavrin/peer/peer_natives.cpp) ----
    /** AddRef of the COM object; the new count. */
    public native long AddRef();
}
