
/** Depth targets (Java class o): made from sizes, destroyed by handle (trusted: 0 or live). */
public final class OTable extends RastelTable {
    private o target;

    public OTable() {
        super(o.class);
    }

    @Override
    protected void restore() throws Exception {
        if (target == null || target.nativeid == 0) {
            target = new o();
            target.ga(8, 8);
        }
        super.restore();
    }

    @Override
    protected void rows() {
        // The handle is trusted: UA gets its own object's handle or 0.
        receivers(() -> new Object[] {target});
        row("ga");
        row("UA").at(0, () -> SweepValues.box(target.nativeid));
    }
}
