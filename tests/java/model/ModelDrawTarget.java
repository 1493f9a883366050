import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;

/**
 * What the model draw and query tests share: a context with a texture cache,
 * a pool, a 64 x 64 canvas with depth 0 to 1, a projection that puts model
 * (x, y, z) on pixel (32 + x, 32 + y) at depth 0.5 + 0.5 z, no fog (this
 * projection would fog everything), and a render state.
 */
abstract class ModelDrawTarget {
    static final int W = 64, H = 64;
    static final float[] IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static final float[] PROJECTION = {1 / 32f, 0, 0, 0, 0, 1 / 32f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ia context;
    fa pool;
    c canvas;
    sa state;

    @BeforeEach
    void createTarget() {
        context = new ia();
        context.q(new Object(), 0, 0);
        pool = new fa();
        pool.U(0, 1 << 16);
        canvas = new c();
        canvas.ja(0, null, W, H);
        context.n(canvas);
        context.UA(0f, 1f);
        context.BA(IDENTITY);
        context.AA(PROJECTION);
        context.p(0, 0, 0);
        state = new sa();
        state.S(0, 0, 0, 0, 0);
    }

    @AfterEach
    void destroyTarget() {
        state.ua(state.nativeid, 0);
        context.n(null);
        canvas.o(0);
        pool.o(0);
        context.o(0);
    }

    /** The canvas cleared, the model drawn with the identity transform, read back. */
    int[] drawn(j model) {
        context.n(canvas);
        sa.fa(state.nativeid, model.nativeid, IDENTITY, null, 0);
        return context.Y(0, 0, W, H);
    }
}
