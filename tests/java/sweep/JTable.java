/**
 * Models (Java class j): built, copied, animated, transformed and queried on
 * their Java objects; J takes the model as a long handle (0 or live).
 */
public final class JTable extends RastelTable {
    private j model, other;

    public JTable() {
        super(j.class);
    }

    @Override
    protected void restore() throws Exception {
        super.restore();
        if (model == null || model.nativeid == 0) model = SweepObjects.model(pool);
        if (other == null || other.nativeid == 0) other = SweepObjects.model(pool);
    }

    @Override
    protected void rows() {
        receivers(() -> new Object[] {model, new j()});
        ordinary(fa.class, () -> new Object[] {pool, new fa(), null});
        ordinary(j.class, () -> new Object[] {new j(), other, null});
        ordinary(na.class, () -> new Object[] {null, new na()});
        ordinary(u.class, () -> new Object[] {null, new u()});
        row("k");
        row("ZA");
        row("o");
        row("ua");
        row("va");
        row("G");
        row("TA");
        row("QA");
        row("J").at(0, () -> SweepValues.box(model.nativeid, 0L));
        row("i");
        row("YA");
        row("A").at(0, () -> SweepValues.box(0L)).only(UnsatisfiedLinkError.class);
        for (String step : new String[] {"O", "EA", "UA", "t", "fa", "IA", "K", "S", "v"}) row(step);
        row("q");
        row("DA");
        row("ta");
        row("p");
        for (String bound : new String[] {"MA", "ra", "LA", "RA", "pa", "N", "da", "D"}) row(bound);
        row("W");
        row("C");
        row("BA");
        row("ga");
        row("XA");
        row("m");
        row("FA");
    }
}
