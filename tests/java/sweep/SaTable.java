
/** Render states and the screen primitives (Java class sa); state handles are trusted: 0 or live. */
public final class SaTable extends RastelTable {
    private sa state;
    private fa pool;
    private j model, other;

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
        if (pool == null) {
            pool = new fa();
            pool.U(0, 1 << 16);
            model = SweepObjects.model(pool);
            other = SweepObjects.model(pool);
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
        // Model handles are trusted too: a live model or 0.
        row("fa").at(1, this::models);
        row("h").at(1, this::models);
        row("L").at(1, this::models);
        row("ia").at(1, this::models).at(2, () -> SweepValues.box(other.nativeid, model.nativeid, 0L));
    }

    private Object[] models() {
        return SweepValues.box(model.nativeid, other.nativeid, 0L);
    }
}
