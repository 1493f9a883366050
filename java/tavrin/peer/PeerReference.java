package tavrin.peer;

/** Holds the native pointer of a peer in "peer". */
public class PeerReference {
    public long peer;

    public void setPeer(long peer) {
        this.peer = peer;
    }
}
