
import tavrin.peer.NativeHeapPeerReference;

/** Release of native peers: 0 does nothing, an address no live peer has raises IllegalStateException. */
public final class NativeHeapPeerReferenceTable extends SweepTable {
    public NativeHeapPeerReferenceTable() {
        super(NativeHeapPeerReference.class, IllegalStateException.class);
    }

    @Override
    protected void setUp() {
        Libraries.tavrin();
    }

    @Override
    protected void rows() {
        receivers(() -> new Object[] {new NativeHeapPeerReference()});
        ordinary(long.class, PeerTables::deadHandles);
        hostile(long.class, PeerTables::deadHandles);
        row("releasePeer");
    }
}
