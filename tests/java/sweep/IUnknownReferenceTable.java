
import tavrin.peer.IUnknownReference;

/** Release of COM peers: zero and dead handles raise IllegalStateException. */
public final class IUnknownReferenceTable extends SweepTable {
    private long live;

    public IUnknownReferenceTable() {
        super(IUnknownReference.class, IllegalStateException.class);
    }

    @Override
    protected void restore() {
        live = PeerTables.liveCOMObject(live);
    }

    @Override
    protected void rows() {
        receivers(() -> new Object[] {new IUnknownReference()});
        ordinary(long.class, () -> SweepValues.box(live));
        hostile(long.class, PeerTables::deadHandles);
        row("releasePeer");
    }
}
