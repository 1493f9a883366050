/**
 * Sprites (Java class ga): made on their Java objects, then reached by long
 * handle (0 or a live sprite); span masks reach L and pa as handles too.
 */
public final class GaTable extends RastelTable {
    private ga sprite;
    private ua mask;

    public GaTable() {
        super(ga.class);
    }

    @Override
    protected void setUp() throws Exception {
        super.setUp();
        mask = SweepObjects.mask(pool);
    }

    @Override
    protected void restore() throws Exception {
        super.restore();
        if (sprite == null || sprite.nativeid == 0) sprite = newSprite();
    }

    private static ga newSprite() {
        ga made = new ga();
        made.OA(0, 16, 16);
        return made;
    }

    @Override
    protected void rows() {
        receivers(() -> new Object[] {sprite, new ga()});
        ordinary(long.class, () -> SweepValues.box(sprite.nativeid));
        row("OA");
        row("R");
        row("ca");
        row("la").at(0, () -> SweepValues.box(newSprite().nativeid));
        row("t");
        row("ka");
        row("g");
        row("F");
        row("E");
        row("XA").guard(SweepGuards.firstElementsOnly(1, 16 * 16));
        row("JA");
        row("B");
        row("q");
        row("m").only(UnsatisfiedLinkError.class);
        row("f");
        row("ia");
        row("L").at(3, () -> SweepValues.box(mask.nativeid));
        row("b");
        row("ZA");
        row("HA");
        row("pa").at(8, () -> SweepValues.box(mask.nativeid));
    }
}
