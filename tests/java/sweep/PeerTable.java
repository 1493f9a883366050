
import tavrin.peer.Peer;
import tavrin.peer.PeerReference;

/** Peer.init: a reference class or a subclass, else IllegalArgumentException. */
public final class PeerTable extends SweepTable {
    static class ForeignReference {
        public long peer;
        public void setPeer(long peer) { this.peer = peer; }
    }

    public PeerTable() {
        super(Peer.class, NullPointerException.class, IllegalArgumentException.class);
    }

    @Override
    protected void setUp() {
        Libraries.tavrin();
    }

    @Override
    protected void rows() {
        ordinary(Class.class, () -> new Object[] {PeerReference.class, tavrin.peer.IUnknownReference.class});
        hostile(Class.class, () -> new Object[] {null, int.class, Object.class, ForeignReference.class, Peer.class,
                int[].class});
        row("init");
    }
}
