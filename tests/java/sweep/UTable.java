
/** Shadow holders (Java class u): destroying one never made, or twice. */
public final class UTable extends RastelTable {
    public UTable() {
        super(u.class);
    }

    @Override
    protected void rows() {
        receivers(() -> new Object[] {new u()});
        row("o");
    }
}
