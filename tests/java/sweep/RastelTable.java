
/**
 * Base of the renderer's tables: the exceptions its natives document, a
 * current render context with a 64 x 48 canvas bound, and a memory pool of
 * 1 MiB, brought back whenever a call destroyed, replaced or unbound them.
 */
abstract class RastelTable extends SweepTable {
    static final int WIDTH = 64, HEIGHT = 48;
    ia context;
    c canvas;
    fa pool;
    private long madeContext, madeCanvas;

    RastelTable(Class<?> swept) {
        super(swept, NullPointerException.class, ArrayIndexOutOfBoundsException.class,
                IllegalArgumentException.class, IllegalStateException.class, OutOfMemoryError.class);
    }

    @Override
    protected void setUp() throws Exception {
        Libraries.rastel();
        makeContext();
        livePool();
    }

    /** The table's pool, made again when a call destroyed or released it. */
    fa livePool() {
        if (pool == null || pool.nativeid == 0) {
            pool = new fa();
            pool.U(0, 1 << 20);
        }
        return pool;
    }

    private void makeContext() {
        if (context != null && context.nativeid != 0) context.o(0);
        context = new ia();
        context.q(null, 0, 0);
        canvas = new c();
        canvas.ja(0, null, WIDTH, HEIGHT);
        context.n(canvas);
        madeContext = context.nativeid;
        madeCanvas = canvas.nativeid;
    }

    /** True when the table's own context or canvas is no longer what it made. */
    boolean contextChanged() {
        return context.nativeid != madeContext || canvas.nativeid != madeCanvas;
    }

    @Override
    protected void restore() throws Exception {
        if (contextChanged()) makeContext();
        else context.n(canvas);
        livePool();
    }
}
