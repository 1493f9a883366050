package tavrin.peer;

/** The reference of a COM peer: releasing it calls Release. */
public class IUnknownReference extends PeerReference {
    /** Release of the COM object at peer; the remaining count. */
    public native long releasePeer(long peer);
}
