import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;

/**
 * Base of the tests that draw: a render context with a canvas of the given
 * size bound to it, made before each test and released after it. JUnit runs a
 * subclass's own set-up after this one and its tear-down before this one, so
 * the objects a test adds go before the context does. A test may destroy the
 * context itself.
 */
abstract class BoundCanvasTest {
    final int width, height;
    ia context;
    c canvas;

    BoundCanvasTest(int width, int height) {
        this.width = width;
        this.height = height;
    }

    @BeforeEach
    final void bindCanvas() {
        context = new ia();
        context.q(null, 0, 0);
        canvas = new c();
        canvas.ja(0, null, width, height);
        context.n(canvas);
    }

    @AfterEach
    final void releaseCanvas() {
        if (context.nativeid != 0) {
            context.n(null);
            context.o(0);
        }
        canvas.o(0);
    }
}
