/** Rectangle copies between the bound target and a sprite or depth target (Java class xa), all by handle. */
public final class XaTable extends RastelTable {
    private ga sprite;
    private o depth;

    public XaTable() {
        super(xa.class);
    }

    @Override
    protected void setUp() throws Exception {
        super.setUp();
        sprite = new ga();
        sprite.OA(0, 16, 16);
        depth = new o();
        depth.ga(WIDTH, HEIGHT);
    }

    @Override
    protected void rows() {
        for (String copy : new String[] {"l", "BA"})
            row(copy).at(0, () -> SweepValues.box(context.nativeid)).at(1, () -> SweepValues.box(sprite.nativeid, 0L))
                    .at(2, () -> SweepValues.box(depth.nativeid, 0L));
    }
}
