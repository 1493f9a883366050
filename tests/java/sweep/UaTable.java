/** Span masks (Java class ua): built in a pool from row arrays, destroyed. */
public final class UaTable extends RastelTable {
    private ua mask;

    public UaTable() {
        super(ua.class);
    }

    @Override
    protected void restore() throws Exception {
        super.restore();
        if (mask == null || mask.nativeid == 0) mask = SweepObjects.mask(pool);
    }

    @Override
    protected void rows() {
        receivers(() -> new Object[] {new ua(), mask});
        ordinary(fa.class, () -> new Object[] {pool, new fa(), null});
        row("R");
        row("o");
    }
}
