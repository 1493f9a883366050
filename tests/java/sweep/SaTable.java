
/** Render states and the screen primitives (Java class sa); state handles are trusted: 0 or live. */
public final class SaTable extends RastelTable {
    private sa state;

    public SaTable() {
        super(sa.class);
    }

    @Override
    protected void restore() throws Exception {
        super.restore();
        if (state == null || state.nativeid == 0) {
            state = new sa();
            state.S(0, 0, 0, 0, 0);
        }
    }

    @Override
    protected void rows() {
        // The handle is trusted: ua gets its own object's handle or 0.
        receivers(() -> new Object[] {state});
        ordinary(long.class, () -> SweepValues.box(state.nativeid));
        row("S");
        row("ua");
        row("s");
        row("da");
        row("f");
        row("I");
    }
}
