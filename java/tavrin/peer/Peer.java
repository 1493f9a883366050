package tavrin.peer;

/** A Java object tied to a native object through its reference. */
public class Peer {
    public PeerReference reference;

    public Peer(PeerReference reference) {
        this.reference = reference;
    }

    // ---- natives (tavrin/peer/peer_natives.cpp) ----
    /** Caches the IDs of "reference" in this class and of "setPeer"/"peer" in referenceClass. */
    public static native void init(Class<?> referenceClass);
}
