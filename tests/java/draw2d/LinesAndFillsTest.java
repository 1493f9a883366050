import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/**
 * The line and fill natives of ia (T, HA, B, k, r, Z, S, EA) drawing into a
 * bound canvas, read back through ia.Y; expectations worked out by hand.
 */
class LinesAndFillsTest extends BoundCanvasTest {
    static final int W = 16, H = 12;
    fa pool;

    LinesAndFillsTest() {
        super(W, H);
    }

    @BeforeEach
    void create() {
        pool = new fa();
        pool.U(0, 4096);
    }

    @AfterEach
    void destroy() {
        if (pool.nativeid != 0) pool.o(0);
    }

    interface region { boolean inside(int x, int y); }

    void expect(int colour, region shape) {
        int[] pixels = context.Y(0, 0, W, H);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                assertEquals(shape.inside(x, y) ? colour : 0, pixels[y * W + x], "pixel " + x + "," + y);
    }

    ua mask(int[] starts, int[] lengths) {
        ua m = new ua();
        m.R(0, pool, 16, starts.length, starts, lengths);
        return m;
    }

    @Test
    void runsAndLines() {
        int colour = 0xFF102030;
        context.T(-2, 1, 6, colour, 0);  // cut at the left: columns 0..3
        context.HA(14, 9, 9, colour, 0);  // cut at the bottom: rows 9..11
        context.B(5, 4, 9, 6, colour, 0); // (5,4) (6,5) (7,5) (8,6) (9,6)
        expect(colour, (x, y) -> (y == 1 && x <= 3) || (x == 14 && y >= 9)
                || (x == 5 && y == 4) || ((x == 6 || x == 7) && y == 5) || ((x == 8 || x == 9) && y == 6));
    }

    @Test
    void alphablendAndAdditiveThroughTheNatives() {
        context.r(0, 0, W, H, 0xC8C86432, 0);
        context.T(0, 0, 1, 0x6464C8FA, 2);
        context.T(1, 0, 1, 0x00FFFFFF, 1);
        context.T(2, 0, 1, 0xFF0000FF, 1);
        int[] row = context.Y(0, 0, 3, 1);
        assertArrayEquals(new int[] {0x2CFFFFFF, 0x00C86432, 0xFF0000FF}, row);
    }

    @Test
    void maskedLineKeepsToItsSpans() {
        ua m = mask(new int[] {0, 0, 6}, new int[] {16, 3, 2});  // rows 2..4 at mask (2, 2)
        context.k(0, 3, 15, 3, 0xFF00FF00, 0, m, 2, 2);  // row 3: columns 2..4
        context.k(8, 0, 8, 11, 0xFF00FF00, 0, m, 2, 2);  // column 8: rows 2 and 4
        expect(0xFF00FF00, (x, y) -> (y == 3 && x >= 2 && x <= 4) || (x == 8 && (y == 2 || y == 4)));
        m.o(0);
    }

    @Test
    void rectangleClearAndCircle() {
        context.r(2, 3, 4, 2, 0xFFAA0000, 0);
        expect(0xFFAA0000, (x, y) -> x >= 2 && x < 6 && y >= 3 && y < 5);
        context.Z(0, 0xFF00AA00);
        expect(0xFFAA0000, (x, y) -> x >= 2 && x < 6 && y >= 3 && y < 5);
        context.Z(2, 0xFF00AA00);  // depth only
        expect(0xFFAA0000, (x, y) -> x >= 2 && x < 6 && y >= 3 && y < 5);
        context.Z(1 | 4 | 8, 0xFF00AA00);  // bits past the low two are not read
        expect(0xFF00AA00, (x, y) -> true);
        context.Z(3, 0);
        expect(0, (x, y) -> false);
        context.S(7, 6, 3, 0xFF0000AA, 0);  // rows of 5, 7, 7, 7, 7, 7, 5
        expect(0xFF0000AA, (x, y) -> y >= 3 && y <= 9 && Math.abs(x - 7) <= (y == 3 || y == 9 ? 2 : 3));
    }

    @Test
    void circleWithDepthBoundSkipsNothingOverAClearedBuffer() {
        context.Z(3, 0);
        context.S(7, 6, 1, 0xFF0000AA, 0);
        expect(0xFF0000AA, (x, y) -> Math.abs(x - 7) <= 1 && Math.abs(y - 6) <= 1);
    }

    @Test
    void spanMaskFill() {
        ua m = mask(new int[] {1, 0, 3}, new int[] {2, 0, 4});
        context.EA(0xFF777777, m, 5, 10);  // rows 10, 11 (row 12 is past the target)
        expect(0xFF777777, (x, y) -> y == 10 && (x == 6 || x == 7));
        m.o(0);
    }

    @Test
    void badBlendCodesRaiseWithAnEmptyMessage() {
        ua m = mask(new int[] {0}, new int[] {16});
        Executable[] draws = {
            () -> context.T(0, 0, 4, 0, 3), () -> context.HA(0, 0, 4, 0, -1), () -> context.B(-9, -9, -3, -5, 0, 3),
            () -> context.k(0, 0, 5, 0, 0, 7, m, 0, 0), () -> context.r(0, 0, 4, 4, 0, 3),
            () -> context.S(-50, -50, 3, 0, 5),
        };
        for (Executable draw : draws) {
            IllegalArgumentException e = assertThrows(IllegalArgumentException.class, draw);
            assertEquals("", e.getMessage());
        }
        expect(0, (x, y) -> false);
        m.o(0);
    }

    @Test
    void missingAndReleasedMasksRaiseNullPointerException() {
        assertThrows(NullPointerException.class, () -> context.k(0, 0, 5, 5, 0, 0, null, 0, 0));
        assertThrows(NullPointerException.class, () -> context.EA(0, null, 0, 0));
        ua released = mask(new int[] {0}, new int[] {16});
        released.o(0);
        assertThrows(NullPointerException.class, () -> context.k(0, 0, 5, 5, 0, 0, released, 0, 0));
        assertThrows(NullPointerException.class, () -> context.EA(0, released, 0, 0));
    }

    @Test
    void everyNativeNeedsARenderContext() {
        ua m = mask(new int[] {0}, new int[] {16});
        context.n(null);
        context.o(0);
        Executable[] draws = {
            () -> context.T(0, 0, 4, 0, 0), () -> context.HA(0, 0, 4, 0, 0), () -> context.B(0, 0, 3, 5, 0, 0),
            () -> context.k(0, 0, 5, 0, 0, 0, m, 0, 0), () -> context.r(0, 0, 4, 4, 0, 0), () -> context.Z(3, 0),
            () -> context.S(5, 5, 3, 0, 0), () -> context.EA(0, m, 0, 0),
        };
        for (Executable draw : draws) {
            IllegalStateException e = assertThrows(IllegalStateException.class, draw);
            assertEquals("No render context", e.getMessage());
        }
        m.o(0);
    }
}
