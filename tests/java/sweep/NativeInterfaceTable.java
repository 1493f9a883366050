import java.nio.ByteBuffer;
import korvane3.graphics2.hw.NativeInterface;
import tavrin.memory.DirectBufferHelper;

/**
 * Vertex fill (korvane3.graphics2.hw.NativeInterface). The vertex memory is
 * trusted (README): it must hold offset + count * stride plus one vertex, so
 * offsets and strides keep to what the sweep's megabyte holds; counts, arrays,
 * indices and texture ids are swept in full.
 */
public final class NativeInterfaceTable extends SweepTable {
    static final int MEMORY = 1 << 20, GUARD = 256;
    private NativeInterface fill;
    private ByteBuffer memory;
    private long address;

    public NativeInterfaceTable() {
        super(NativeInterface.class, NullPointerException.class, ArrayIndexOutOfBoundsException.class,
                IllegalArgumentException.class, IllegalStateException.class, OutOfMemoryError.class);
    }

    @Override
    protected void setUp() {
        Libraries.gorvin();
        memory = ByteBuffer.allocateDirect(MEMORY + GUARD);
        address = DirectBufferHelper.getDirectBufferAddress(memory);
    }

    @Override
    protected void restore() {
        if (fill == null || fill.peer == 0) {
            fill = new NativeInterface();
            fill.init(4, false);
        }
    }

    @Override
    protected void rows() {
        receivers(() -> new Object[] {fill, new NativeInterface()});
        ordinary(long.class, () -> SweepValues.box(address));
        // A texture count near Integer.MAX_VALUE makes and zeroes a 4 GiB table
        // (where memory allows): sizing it is the caller's, and it takes a minute.
        row("init").hostileAt(0, () -> SweepValues.box(0, -1, 1, Integer.MIN_VALUE, 1 << 24, 65536, 4097));
        row("initTextureMetrics");
        row("setAmbient");
        row("setSunColour");
        row("setSunDirection");
        copy("copyPositions", 4);
        copy("copyColours", 5);
        copy("copyLighting", 10);
        copy("copyNormals", 6);
        copy("copyTexCoords", 2);
        row("release");
    }

    /** A copy whose offset and stride are at `offset` and `offset + 1`. */
    private void copy(String name, int offset) {
        row(name).hostileAt(offset, () -> SweepValues.box(0, 1)).hostileAt(offset + 1, () -> SweepValues.box(0, 1))
                .guard(SweepGuards.tailUnchanged(memory, MEMORY, GUARD));
    }
}
