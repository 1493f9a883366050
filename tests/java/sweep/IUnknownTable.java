
import tavrin.peer.IUnknown;
import tavrin.peer.IUnknownReference;

/** AddRef of a COM peer through its reference: no reference, zero or dead handles raise IllegalStateException. */
public final class IUnknownTable extends SweepTable {
    private long live;

    public IUnknownTable() {
        super(IUnknown.class, IllegalStateException.class);
    }

    @Override
    protected void restore() {
        live = PeerTables.liveCOMObject(live);
    }

    static IUnknown peerOf(long handle) {
        IUnknownReference reference = new IUnknownReference();
        reference.peer = handle;
        return new IUnknown(reference);
    }

    @Override
    protected void rows() {
        receivers(() -> {
            Object[] out = new Object[2 + PeerTables.deadHandles().length];
            out[0] = peerOf(live);
            out[1] = new IUnknown(null);
            Object[] dead = PeerTables.deadHandles();
            for (int i = 0; i < dead.length; i++) out[2 + i] = peerOf((long) dead[i]);
            return out;
        });
        row("AddRef");
    }
}
