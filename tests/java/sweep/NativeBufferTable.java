
import tavrin.memory.NativeBuffer;

/** Raw memory at a caller's address: both natives are trusted-caller interfaces (README). */
public final class NativeBufferTable extends SweepTable {
    public NativeBufferTable() {
        super(NativeBuffer.class);
    }

    @Override
    protected void rows() {
        trusted("get");
        trusted("put");
    }
}
