import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * The render state's screen triangle (sa.f) and thick line (sa.I) drawn into a
 * bound canvas and read back through ia.Y. Expectations are worked out by hand:
 * rows are y truncated, span ends x rounded to nearest, the bottom row and the
 * right end not drawn.
 */
class RasterScreenPrimitivesTest extends BoundCanvasTest {
    static final int W = 48, H = 40;
    sa state;

    RasterScreenPrimitivesTest() {
        super(W, H);
    }

    @BeforeEach
    void create() {
        state = new sa();
        state.S(0, 0, 0, 0, 0);
    }

    @AfterEach
    void destroy() {
        state.ua(state.nativeid, 0);
    }

    /** Pixels equal to colour where inside says so, 0 elsewhere. */
    interface region { boolean inside(int x, int y); }

    void expect(int colour, region shape) {
        int[] pixels = context.Y(0, 0, W, H);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                assertEquals(shape.inside(x, y) ? colour : 0, pixels[y * W + x], "pixel " + x + "," + y);
    }

    @Test
    void screenTriangleInEitherWinding() {
        int colour = 0xFF336699;
        // Legs along x = 10 and y = 10, hypotenuse x + y = 40.
        sa.f(state.nativeid, 10, 10, 30, 10, 10, 30, colour, colour, colour);
        expect(colour, (x, y) -> y >= 10 && y < 30 && x >= 10 && x < 40 - y);
        context.n(canvas);
        sa.f(state.nativeid, 10, 10, 10, 30, 30, 10, colour, colour, colour);
        expect(colour, (x, y) -> y >= 10 && y < 30 && x >= 10 && x < 40 - y);
    }

    @Test
    void screenTriangleShadesBetweenItsColours() {
        // Blue rises from 0 at x = 0 to 255 at x = 32 along every row.
        sa.f(0, 0, 0, 32, 0, 0, 16, 0xFF000000, 0xFF0000FF, 0xFF000000);
        int[] row = context.Y(0, 4, 16, 1);
        int previous = -1;
        for (int x = 0; x < 16; x++) {
            int blue = row[x] & 0xFF;
            assertTrue(blue >= previous, "blue grows along the row at " + x);
            assertEquals(x * 255.0 / 32.0, blue, 2.0, "blue at " + x);
            assertEquals(0xFF, row[x] >>> 24, "alpha at " + x);
            previous = blue;
        }
    }

    @Test
    void thickLinesCoverWholeRowsAndColumns() {
        int ink = 0x80FF0000;
        sa.I(state.nativeid, 0, 10, 20, 30, 20, ink, 4, 0);
        expect(ink, (x, y) -> x >= 10 && x < 30 && y >= 18 && y < 22);
        context.n(canvas);
        sa.I(state.nativeid, 0, 10, 20, 30, 20, ink, 1, 0);
        expect(ink, (x, y) -> x >= 10 && x < 30 && y >= 19 && y < 21);
        context.n(canvas);
        sa.I(state.nativeid, 0, 20, 5, 20, 25, ink, 4, 0);
        expect(ink, (x, y) -> x >= 18 && x < 22 && y >= 5 && y < 25);
    }

    @Test
    void thickLineIsPlacedRelativeToTheClipCorner() {
        int ink = 0xFF00FF00;
        context.JA(5, 5, W, H);
        sa.I(state.nativeid, 0, 10, 20, 30, 20, ink, 4, 0);
        expect(ink, (x, y) -> x >= 5 && x < 25 && y >= 13 && y < 17);
    }

    @Test
    void degenerateLinesDrawNothing() {
        sa.I(state.nativeid, 0, 10, 20, 10, 20, 0xFFFFFFFF, 9, 0);
        sa.I(state.nativeid, 0, 10, 20, 30, 20, 0xFFFFFFFF, 0, 0);
        sa.I(state.nativeid, 0, Integer.MIN_VALUE, 3, Integer.MAX_VALUE, 9, 0xFFFFFFFF, Integer.MAX_VALUE, 0);
        int[] pixels = context.Y(0, 0, W, H);
        int drawn = 0;
        for (int p : pixels) drawn += p != 0 ? 1 : 0;
        assertTrue(drawn == 0 || drawn == W * H, "the huge line covers the whole target or nothing, never beyond");
        context.n(canvas);
        sa.I(state.nativeid, 0, 10, 20, 10, 20, 0xFFFFFFFF, 9, 0);
        assertArrayEquals(new int[W * H], context.Y(0, 0, W, H));
    }
}
