
import tavrin.memory.Stream;

/** tavrin.memory.Stream: pure functions of their argument. */
public final class StreamTable extends SweepTable {
    public StreamTable() {
        super(Stream.class);
    }

    @Override
    protected void setUp() {
        Libraries.tavrin();
    }

    @Override
    protected void rows() {
        row("getLSB").outcome((args, result, thrown) -> (byte) (int) args[0] == (byte) result ? null : "wrong byte");
        row("floatToRawIntBits").outcome((args, result, thrown) ->
                Float.floatToRawIntBits((float) args[0]) == (int) result ? null : "wrong bits");
    }
}
