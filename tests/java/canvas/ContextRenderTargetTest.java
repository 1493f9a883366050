import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.Test;

/** Binding, clip, viewport, scroll and pixel copies through the ia and c natives, without a display. */
class ContextRenderTargetTest extends BoundCanvasTest {
    ContextRenderTargetTest() {
        super(40, 30);
    }

    static int[] clip(ia on) {
        int[] out = new int[4];
        on.TA(out);
        return out;
    }

    static int pattern(int x, int y) { return 0xFF000000 | x << 16 | y << 8 | (x ^ y); }

    @Test
    void theNewestContextIsCurrentForEveryObject() {
        assertArrayEquals(new int[] {0, 0, 40, 30}, clip(context));
        ia newer = new ia();
        newer.q(null, 0, 0);
        assertArrayEquals(new int[4], clip(context), "the older object reaches the newer, empty context");
        newer.n(canvas);
        newer.JA(1, 2, 3, 4);
        assertArrayEquals(new int[] {1, 2, 3, 4}, clip(context));
        newer.o(0);
        assertThrows(IllegalStateException.class, () -> clip(context), "no context is current");
        assertThrows(IllegalStateException.class, () -> context.n(canvas));
        assertThrows(IllegalStateException.class, () -> new c().ja(0, null, 4, 4));
        // Make this test's own context current again for the clean-up.
        context.o(0);
        context.q(null, 0, 0);
    }

    @Test
    void aCanvasMadeAgainOnItsObjectReleasesTheBoundOne() {
        canvas.ja(0, null, 20, 10);
        Exception unbound = assertThrows(Exception.class, () -> context.Y(0, 0, 4, 4));
        assertEquals("No colour buffer", unbound.getMessage(), "the released canvas is no longer the target");
        context.n(canvas);
        assertArrayEquals(new int[] {0, 0, 20, 10}, clip(context));
        // Arguments that cannot make a canvas leave the one the object holds.
        long held = canvas.nativeid;
        assertThrows(IllegalArgumentException.class, () -> canvas.ja(0, null, -1, 10));
        assertThrows(OutOfMemoryError.class, () -> canvas.ja(0, null, 100000, 100000));
        assertEquals(held, canvas.nativeid);
        assertArrayEquals(new int[] {0, 0, 20, 10}, clip(context));
    }

    @Test
    void boundCanvasIsClearedAndCopiesRoundTrip() {
        assertArrayEquals(new int[40 * 30], context.Y(0, 0, 40, 30));
        int[] source = new int[7 + 10 * 50];
        for (int r = 0; r < 10; r++) for (int col = 0; col < 12; col++) source[7 + r * 50 + col] = pattern(col, r);
        context.xa(5, 6, 12, 10, source, 7, 50);
        int[] back = context.Y(5, 6, 12, 10);
        for (int r = 0; r < 10; r++) for (int col = 0; col < 12; col++)
            assertEquals(pattern(col, r), back[r * 12 + col], col + "," + r);
        // Reading over the edge returns zeros for the part outside the target.
        int[] edge = context.Y(38, 28, 4, 4);
        assertEquals(0, edge[3 * 4 + 3]);
        // Rebinding clears again.
        context.n(canvas);
        assertArrayEquals(new int[12 * 10], context.Y(5, 6, 12, 10));
    }

    @Test
    void scrollMovesTheWholeBuffer() {
        int[] all = new int[40 * 30];
        for (int i = 0; i < all.length; i++) all[i] = i + 1;
        context.xa(0, 0, 40, 30, all, 0, 40);
        context.g(1, 0);
        int[] moved = context.Y(0, 0, 40, 30);
        assertEquals(1, moved[0], "first pixel keeps its value");
        assertEquals(1, moved[1]);
        assertEquals(40, moved[40], "last pixel of row 0 wraps to row 1");
        context.g(0, -1);
        int[] up = context.Y(0, 0, 40, 30);
        assertEquals(moved[40], up[0]);
        assertEquals(moved[29 * 40 + 5], up[29 * 40 + 5], "last row kept");
    }

    @Test
    void clipAndViewportNatives() {
        context.JA(-5, -5, 100000, 100000);
        assertArrayEquals(new int[] {0, 0, 40, 30}, clip(context));
        context.V(10, 10, 20, 20);
        assertArrayEquals(new int[] {10, 10, 20, 20}, clip(context));
        context.a();
        assertArrayEquals(new int[] {0, 0, 40, 30}, clip(context));

        int[] vp = new int[5];
        context.UA(0.0f, 1.0f);
        context.pa(10, 5, 20, 15);
        context.PA(vp);
        assertArrayEquals(new int[] {10, 5, 20, 15, 0}, vp, "only four elements are written");
        context.pa(-10, 20, 100, 100);
        context.PA(vp);
        assertArrayEquals(new int[] {0, 20, 40, 10, 0}, vp, "clamped to the bound target");
        context.W();
        context.PA(vp);
        assertArrayEquals(new int[] {0, 0, 40, 30, 0}, vp);
    }

    @Test
    void badArgumentsRaiseClearExceptions() {
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> context.TA(new int[3]));
        assertThrows(NullPointerException.class, () -> context.TA(null));
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> context.PA(new int[0]));
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> context.xa(0, 0, 10, 10, new int[99], 0, 10));
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> context.xa(0, 0, 4, 2, new int[20], -1, 4));
        assertThrows(NullPointerException.class, () -> context.xa(0, 0, 4, 2, null, 0, 4));
        assertArrayEquals(new int[40 * 30], context.Y(0, 0, 40, 30), "nothing was written");
        assertThrows(IllegalArgumentException.class, () -> context.Y(0, 0, -1, 4));
        assertThrows(OutOfMemoryError.class, () -> context.Y(0, 0, 65536, 65536));
        // An array the VM refuses to make: its own error, with no JNI call after it.
        assertThrows(OutOfMemoryError.class, () -> context.Y(0, 0, Integer.MAX_VALUE, 1));

        context.n(null);
        Exception e = assertThrows(Exception.class, () -> context.Y(0, 0, 1, 1));
        assertEquals(Exception.class, e.getClass());
        assertEquals("No colour buffer", e.getMessage());
        context.xa(0, 0, 1, 1, new int[1], 0, 1);  // no colour buffer: nothing
        context.g(3, 3);
    }

    @Test
    void depthTargetAloneGivesATargetWithoutColour() {
        o depth = new o();
        depth.ga(16, 8);
        context.da(0, depth.nativeid);
        assertArrayEquals(new int[] {0, 0, 16, 8}, clip(context));
        assertThrows(Exception.class, () -> context.Y(0, 0, 1, 1));
        depth.UA(depth.nativeid, 0);
        context.n(canvas);
    }

    @Test
    void destroyedCanvasesRaiseAndBindAsNothing() {
        c gone = new c();
        gone.ja(0, null, 8, 8);
        gone.YA(0, 0, 8, 8);       // no component: paints nothing
        gone.e(0, 0, 8, 8, 1, 1);
        gone.xa(null, 16, 4);
        gone.o(0);
        gone.o(0);
        assertEquals(0, gone.nativeid);
        assertThrows(NullPointerException.class, () -> gone.xa(null, 4, 4));
        assertThrows(NullPointerException.class, () -> gone.YA(0, 0, 4, 4));
        assertThrows(NullPointerException.class, () -> gone.e(0, 0, 4, 4, 0, 0));
        context.n(gone);
        assertThrows(Exception.class, () -> context.Y(0, 0, 1, 1), "binding a destroyed canvas binds nothing");
        assertThrows(IllegalArgumentException.class, () -> new c().ja(0, null, -4, 4));
    }

    @Test
    void resizingTheBoundCanvasUnbindsIt() {
        canvas.xa(null, 20, 10);
        assertThrows(Exception.class, () -> context.Y(0, 0, 1, 1));
        context.n(canvas);
        assertArrayEquals(new int[] {0, 0, 20, 10}, clip(context));
    }
}
