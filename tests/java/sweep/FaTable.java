
/** Memory pools (Java class fa). */
public final class FaTable extends RastelTable {
    private fa swept;

    public FaTable() {
        super(fa.class);
    }

    @Override
    protected void restore() throws Exception {
        super.restore();
        if (swept == null || swept.nativeid == 0) {
            swept = new fa();
            swept.U(0, 4096);
        }
    }

    @Override
    protected void rows() {
        receivers(() -> new Object[] {swept, new fa()});
        row("U");
        row("o");
        row("a");
        row("oa");
    }
}
