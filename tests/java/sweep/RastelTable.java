
/**
 * Base of the renderer's tables: the exceptions its natives document, and a
 * current render context with a 64 x 48 canvas bound, brought back whenever a
 * call destroyed, replaced or unbound it.
 */
abstract class RastelTable extends SweepTable {
    static final int WIDTH = 64, HEIGHT = 48;
    ia context;
    c canvas;
    private long madeContext, madeCanvas;

    RastelTable(Class<?> swept) {
        super(swept, NullPointerException.class, ArrayIndexOutOfBoundsException.class,
                IllegalArgumentException.class, IllegalStateException.class, OutOfMemoryError.class);
    }

    @Override
    protected void setUp() throws Exception {
        Libraries.rastel();
        makeContext();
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
    }
}
