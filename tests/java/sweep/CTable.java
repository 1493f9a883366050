
/** The canvas natives (Java class c), without a display: no component. */
public final class CTable extends RastelTable {
    private c spare;

    public CTable() {
        super(c.class);
    }

    @Override
    protected void restore() throws Exception {
        if (spare == null || spare.nativeid == 0) {
            spare = new c();
            spare.ja(0, null, 16, 16);
        }
        super.restore();
    }

    @Override
    protected void rows() {
        receivers(() -> new Object[] {spare, new c(), canvas});
        ordinary(java.awt.Component.class, () -> new Object[] {null});
        row("ja");
        row("o");
        row("xa");
        row("YA");
        row("e");
    }
}
