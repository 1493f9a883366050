
/** Memory pools (Java class fa). */
public final class FaTable extends RastelTable {
    private fa pool;

    public FaTable() {
        super(fa.class);
    }

    @Override
    protected void restore() throws Exception {
        super.restore();
        if (pool == null || pool.nativeid == 0) {
            pool = new fa();
            pool.U(0, 4096);
        }
    }

    @Override
    protected void rows() {
        receivers(() -> new Object[] {pool, new fa()});
        row("U");
        row("o");
        row("a");
        row("oa");
    }
}
