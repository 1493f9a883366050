
import tavrin.memory.heap.NativeHeap;

/** The numbered-buffer heap (tavrin.memory.heap.NativeHeap); copy is a trusted-caller interface. */
public final class NativeHeapTable extends SweepTable {
    private NativeHeap heap;
    private int buffer;

    public NativeHeapTable() {
        super(NativeHeap.class, NullPointerException.class, ArrayIndexOutOfBoundsException.class,
                IllegalArgumentException.class, IllegalStateException.class, OutOfMemoryError.class,
                RuntimeException.class);
    }

    @Override
    protected void setUp() {
        Libraries.tavrin();
    }

    @Override
    protected void restore() {
        if (heap == null || heap.peer == 0) {
            heap = new NativeHeap();
            heap.allocateHeap(1 << 16);
            buffer = heap.allocateBuffer(256, true);
        }
    }

    @Override
    protected void rows() {
        receivers(() -> new Object[] {heap, new NativeHeap()});
        ordinary(int.class, () -> SweepValues.box(0, 1, 7, 64, buffer));
        row("allocateHeap");
        row("deallocateHeap");
        row("allocateBuffer");
        row("getBufferAddress");
        row("get").guard(arrayOutsideRangeUnchanged());
        row("put");
        row("deallocateBuffer");
        trusted("copy");
    }

    /** get(id, array, arrayOffset, bufferOffset, length): the array outside [arrayOffset, +length) stays. */
    static SweepRow.Guard arrayOutsideRangeUnchanged() {
        return new SweepRow.Guard() {
            byte[] before;

            @Override
            public void prepare(Object[] args) {
                before = args[1] instanceof byte[] a ? a.clone() : null;
            }

            @Override
            public String check(Object[] args, Object result, Throwable thrown) {
                if (before == null) return null;
                byte[] after = (byte[]) args[1];
                long from = (int) args[2], to = from + (int) args[4];
                for (int i = 0; i < after.length; i++)
                    if ((thrown != null || i < from || i >= to) && after[i] != before[i])
                        return "array element " + i + " outside the copied range changed";
                return null;
            }
        };
    }
}
