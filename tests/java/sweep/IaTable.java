

/** The render context's natives (Java class ia). */
public final class IaTable extends RastelTable {
    private ia fresh;
    private o depth;
    private ua mask;

    public IaTable() {
        super(ia.class);
    }

    @Override
    protected void setUp() throws Exception {
        super.setUp();
        depth = new o();
        depth.ga(WIDTH, HEIGHT);
        fresh = new ia();
        mask = SweepObjects.mask(pool);
    }

    @Override
    protected void restore() throws Exception {
        // A context made on the never-made receiver became current: end it.
        if (fresh.nativeid != 0) {
            fresh.o(0);
            context.o(0);
        }
        super.restore();
    }

    @Override
    protected void rows() {
        receivers(() -> new Object[] {context, fresh});
        ordinary(c.class, () -> new Object[] {canvas, new c(), null});
        ordinary(fa.class, () -> new Object[] {pool, new fa()});
        ordinary(Object.class, () -> new Object[] {null, new Object()});
        ordinary(ua.class, () -> new Object[] {mask, new ua(), null});
        row("q");
        row("o");
        row("n");
        row("da").at(0, () -> SweepValues.box(0L)).at(1, () -> SweepValues.box(0L, depth.nativeid));
        row("a");
        row("JA");
        row("V");
        row("TA").guard(SweepGuards.firstElementsOnly(0, 4));
        row("W");
        row("pa");
        row("PA").guard(SweepGuards.firstElementsOnly(0, 4));
        row("UA");
        row("g");
        row("Y").allows(Exception.class);
        row("xa").guard(targetOutsideUnchanged());
        row("BA");
        row("AA");
        row("p");
        row("RA");
        row("va");
        row("ra");
        row("FA");
        row("ka");
        row("E");
        row("j");
        row("fa");
        row("H");
        row("XA");
        row("J");
        row("c");
        row("X");
        row("KA");
        row("oa");
        row("na");
        row("la");
        row("ca");
        row("T");
        row("HA");
        row("B");
        row("k");
        row("r");
        row("Z");
        row("S");
        row("EA");
    }

    /** ia.xa: the bound target's pixels outside the rectangle stay as they were. */
    SweepRow.Guard targetOutsideUnchanged() {
        return new SweepRow.Guard() {
            int[] before;

            @Override
            public void prepare(Object[] args) {
                int[] ramp = new int[WIDTH * HEIGHT];
                for (int i = 0; i < ramp.length; i++) ramp[i] = 0x5A000000 | i;
                context.xa(0, 0, WIDTH, HEIGHT, ramp, 0, WIDTH);
                before = context.Y(0, 0, WIDTH, HEIGHT);
            }

            @Override
            public String check(Object[] args, Object result, Throwable thrown) {
                if (contextChanged()) return null;
                int[] after = context.Y(0, 0, WIDTH, HEIGHT);
                long x = (int) args[0], y = (int) args[1], w = (int) args[2], h = (int) args[3];
                for (int py = 0; py < HEIGHT; py++)
                    for (int px = 0; px < WIDTH; px++) {
                        boolean inside = px >= x && px < x + w && py >= y && py < y + h;
                        if (!inside && before[py * WIDTH + px] != after[py * WIDTH + px])
                            return "pixel (" + px + ", " + py + ") outside the rectangle changed";
                    }
                return null;
            }
        };
    }
}
