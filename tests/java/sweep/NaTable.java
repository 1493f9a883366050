/** The ground (Java class na): built in a pool from height grids, its tiles, shadows and point lights. */
public final class NaTable extends RastelTable {
    private na ground;

    public NaTable() {
        super(na.class);
    }

    @Override
    protected void restore() throws Exception {
        super.restore();
        if (ground == null || ground.nativeid == 0) {
            na made = SweepObjects.ground(pool);
            ground = made != null ? made : new na();
        }
    }

    /** Heights of every grid vertex of the 4 x 4 tiles. */
    static int[][] grid() {
        return new int[5][5];
    }

    @Override
    protected void rows() {
        receivers(() -> new Object[] {ground, new na()});
        ordinary(fa.class, () -> new Object[] {pool, new fa(), null});
        ordinary(int[][].class, () -> new Object[] {grid(), new int[5][1], new int[1][5]});
        ordinary(u.class, () -> new Object[] {null, new u()});
        row("b");
        row("o");
        row("NA");
        row("l");
        row("DA");
        row("ja");
        row("GA");
        row("h");
        row("O");
        row("i");
        row("W");
    }
}
