import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;

/** A current render context and a 64 KiB memory pool for each test of the model suites. */
abstract class ModelPoolFixture {
    ia context;
    fa pool;

    @BeforeEach
    void makeContextAndPool() {
        context = new ia();
        context.q(new Object(), 0, 0);
        pool = new fa();
        pool.U(0, 1 << 16);
    }

    @AfterEach
    void destroyContextAndPool() {
        pool.o(0);
        context.o(0);
    }
}
