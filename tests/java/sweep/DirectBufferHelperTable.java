
import java.nio.ByteBuffer;
import tavrin.memory.DirectBufferHelper;

/** Addresses of direct buffers; any other object (or null) gives 0. */
public final class DirectBufferHelperTable extends SweepTable {
    public DirectBufferHelperTable() {
        super(DirectBufferHelper.class);
    }

    @Override
    protected void setUp() {
        Libraries.tavrin();
    }

    @Override
    protected void rows() {
        ordinary(java.nio.Buffer.class, () -> new Object[] {ByteBuffer.allocateDirect(16), ByteBuffer.allocate(16),
                java.nio.IntBuffer.allocate(4)});
        row("getDirectBufferAddress").outcome((args, result, thrown) ->
                args[0] instanceof java.nio.Buffer b && !b.isDirect() && (long) result != 0 ? "non-zero for a heap buffer"
                        : null);
    }
}
