/** Span masks (Java class ua): built in a pool from row arrays, destroyed. */
public final class UaTable extends RastelTable {
    private fa pool;
    private ua mask;

    public UaTable() {
        super(ua.class);
    }

    @Override
    protected void restore() throws Exception {
        super.restore();
        if (pool == null || pool.nativeid == 0) {
            pool = new fa();
            pool.U(0, 1 << 16);
        }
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
