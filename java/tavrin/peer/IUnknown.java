package tavrin.peer;

/** A peer of a COM object. */
public class IUnknown extends Peer {
    public IUnknown(PeerReference reference) {
        super(reference);
    }

    /** AddRef of the COM object; the new count. */
    public native long AddRef();
}
