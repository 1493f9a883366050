import java.util.function.Supplier;

/**
 * The three glyph sets (Java classes r, ea, wa): built in the table's pool from
 * a glyph of 2 x 2 and one of 3 x 1, drawn plainly, turned and through a span
 * mask onto the bound canvas. Builders get the small arrays or the sweep's.
 */
abstract class GlyphTable extends RastelTable {
    static final byte[][] IMAGES = {{(byte) 255, 0, (byte) 128, 64}, {1, 2, 3}};
    static final int[] WIDTHS = {2, 3}, HEIGHTS = {2, 1}, XOFFSETS = {1, 0}, YOFFSETS = {2, 0};
    static final int[] PALETTE = {0, 0xFF000011, 0xFF000022, 0x80000033};
    Object set;
    ua mask;

    GlyphTable(Class<?> swept) {
        super(swept);
    }

    /** A set of the swept class built from the small arrays. */
    abstract Object newSet();

    abstract long nativeid(Object set);

    @Override
    protected void restore() throws Exception {
        super.restore();
        if (set == null || nativeid(set) == 0) set = newSet();
        if (mask == null || mask.nativeid == 0) mask = SweepObjects.mask(pool);
    }

    @Override
    protected void rows() {
        receivers(() -> {
            try {
                return new Object[] {set, swept.getDeclaredConstructor().newInstance()};
            } catch (ReflectiveOperationException e) {
                throw new IllegalStateException(e);
            }
        });
        ordinary(fa.class, () -> new Object[] {pool, new fa(), null});
        ordinary(ua.class, () -> new Object[] {mask, new ua(), null});
        ordinary(byte[][].class, () -> new Object[] {IMAGES, new byte[][] {{1}, null}});
    }

    /** Small arrays for the builder's int[] positions, or the sweep's long ones. */
    static Supplier<Object[]> small(int[] values) {
        return () -> new Object[] {values.clone(), SweepValues.array(int[].class, SweepValues.ORDINARY_LENGTH,
                new java.util.SplittableRandom(values.length))};
    }
}

/** Coverage glyph sets (Java class r). */
final class RTable extends GlyphTable {
    public RTable() {
        super(r.class);
    }

    @Override
    Object newSet() {
        r made = new r();
        made.D(0, pool, IMAGES, WIDTHS, HEIGHTS, XOFFSETS, YOFFSETS);
        return made;
    }

    @Override
    long nativeid(Object set) {
        return ((r) set).nativeid;
    }

    @Override
    protected void rows() {
        super.rows();
        row("D").at(3, small(WIDTHS)).at(4, small(HEIGHTS)).at(5, small(XOFFSETS)).at(6, small(YOFFSETS));
        row("o");
        row("HA");
        row("V");
        row("ua");
    }
}

/** Ink glyph sets (Java class ea). */
final class EaTable extends GlyphTable {
    public EaTable() {
        super(ea.class);
    }

    @Override
    Object newSet() {
        ea made = new ea();
        made.X(0, pool, IMAGES, WIDTHS, HEIGHTS, XOFFSETS, YOFFSETS);
        return made;
    }

    @Override
    long nativeid(Object set) {
        return ((ea) set).nativeid;
    }

    @Override
    protected void rows() {
        super.rows();
        row("X").at(3, small(WIDTHS)).at(4, small(HEIGHTS)).at(5, small(XOFFSETS)).at(6, small(YOFFSETS));
        row("o");
        row("HA");
        row("oa");
        row("ua");
    }
}

/** Palette glyph sets (Java class wa). */
final class WaTable extends GlyphTable {
    public WaTable() {
        super(wa.class);
    }

    @Override
    Object newSet() {
        wa made = new wa();
        made.r(0, pool, IMAGES, PALETTE, WIDTHS, HEIGHTS, XOFFSETS, YOFFSETS);
        return made;
    }

    @Override
    long nativeid(Object set) {
        return ((wa) set).nativeid;
    }

    @Override
    protected void rows() {
        super.rows();
        row("r").at(3, small(PALETTE)).at(4, small(WIDTHS)).at(5, small(HEIGHTS)).at(6, small(XOFFSETS))
                .at(7, small(YOFFSETS));
        row("o");
        row("HA");
        row("OA");
        row("ua");
    }
}
