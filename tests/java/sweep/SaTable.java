
/** Render states and the screen primitives (Java class sa); state handles are trusted: 0 or live. */
public final class SaTable extends RastelTable {
    private sa state;
    private j model, other;
    private na ground;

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
        if (model == null) {
            model = SweepObjects.model(pool);
            other = SweepObjects.model(pool);
            ground = SweepObjects.ground(pool);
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
        // Ground handles likewise; oa's visibility grid is a table of rows.
        row("ka").at(1, this::grounds);
        row("J");
        row("oa").at(1, this::grounds).at(9, () -> new Object[] {new byte[64][64], new byte[2][2], new byte[64][]});
    }

    private Object[] grounds() {
        return ground != null ? SweepValues.box(ground.nativeid, 0L) : SweepValues.box(0L);
    }

    private Object[] models() {
        return SweepValues.box(model.nativeid, other.nativeid, 0L);
    }
}
