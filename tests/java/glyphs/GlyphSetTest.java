import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/**
 * Glyph sets of r (coverage), ea (ink) and wa (palette) built on a real pool,
 * drawn into a bound canvas and read back through ia.Y; expectations worked
 * out by hand.
 */
class GlyphSetTest {
    static final int W = 16, H = 12;
    ia context;
    c canvas;
    fa pool;

    @BeforeEach
    void create() {
        context = new ia();
        context.q(null, 0, 0);
        canvas = new c();
        canvas.ja(0, null, W, H);
        context.n(canvas);
        pool = new fa();
        pool.U(0, 4096);
    }

    @AfterEach
    void destroy() {
        context.onPoolFull = null;
        if (pool.nativeid != 0) pool.o(0);
        if (context.nativeid != 0) {
            context.n(null);
            context.o(0);
        }
        canvas.o(0);
    }

    // Glyph 0: 2 wide, 2 tall, offsets (1, 2). Glyph 1: 3 wide, 1 tall.
    static final byte[][] IMAGES = {{(byte) 255, 0, (byte) 128, 64}, {1, 2, 3}};
    static final int[] WIDTHS = {2, 3}, HEIGHTS = {2, 1}, XOFFSETS = {1, 0}, YOFFSETS = {2, 0};
    static final int[] PALETTE = {0, 0xFF000011, 0xFF000022, 0x80000033};

    r coverage() {
        r set = new r();
        set.D(0, pool, IMAGES, WIDTHS, HEIGHTS, XOFFSETS, YOFFSETS);
        return set;
    }

    ea ink() {
        ea set = new ea();
        set.X(0, pool, IMAGES, WIDTHS, HEIGHTS, XOFFSETS, YOFFSETS);
        return set;
    }

    wa palette() {
        wa set = new wa();
        set.r(0, pool, IMAGES, PALETTE, WIDTHS, HEIGHTS, XOFFSETS, YOFFSETS);
        return set;
    }

    ua mask(int[] starts, int[] lengths) {
        ua m = new ua();
        m.R(0, pool, W, starts.length, starts, lengths);
        return m;
    }

    void clear(int colour) { context.r(0, 0, W, H, colour, 0); }

    /** Every pixel: those listed as {x, y, colour}, the rest `background`. */
    void expect(int background, int[]... painted) {
        int[] expected = new int[W * H];
        java.util.Arrays.fill(expected, background);
        for (int[] p : painted) expected[p[1] * W + p[0]] = p[2];
        int[] pixels = context.Y(0, 0, W, H);
        for (int i = 0; i < W * H; i++)
            assertEquals(expected[i], pixels[i], "pixel " + (i % W) + "," + (i / W));
    }

    @Test
    void coverageDraws() {
        r set = coverage();
        assertNotEquals(0, set.nativeid);
        clear(0xFF000000);
        set.HA(0, 3, 3, 0x00FFFFFF, 0);  // top-left at (4, 5): b - 1 per channel, alpha 0
        expect(0xFF000000, new int[] {4, 5, 0x00FEFEFE}, new int[] {4, 6, 0x007F7F7F}, new int[] {5, 6, 0x003F3F3F});
        clear(0xFF000000);
        set.ua(0, 3, 3, 0x00FFFFFF, 0);  // box 2 wide, 2 tall, byte i * 2 + (1 - j)
        expect(0xFF000000, new int[] {4, 3, 0x003F3F3F}, new int[] {3, 4, 0x00FEFEFE}, new int[] {4, 4, 0x007F7F7F});
        clear(0xFF000000);
        ua m = mask(new int[] {5}, new int[] {1});  // row 6 only, column 5
        set.V(0, 3, 3, 0x00FFFFFF, 0, m, 0, 6);
        expect(0xFF000000, new int[] {5, 6, 0x003F3F3F});
        m.o(0);
        set.o();
        assertEquals(0, set.nativeid);
    }

    @Test
    void inkDraws() {
        ea set = ink();
        clear(0xFF000000);
        set.HA(1, 0, 0, 0xFF123456, 0);
        expect(0xFF000000, new int[] {0, 0, 0xFF123456}, new int[] {1, 0, 0xFF123456}, new int[] {2, 0, 0xFF123456});
        set.HA(1, 0, 1, 0x80FFFFFF, 0);  // white 0x80 over black: 127, alpha 0
        set.HA(1, 0, 2, 0x00FFFFFF, 0);  // alpha 0: nothing
        set.ua(1, 5, 5, 0x10ABCDEF, 0);  // turned: one column, three rows; flat at any alpha
        expect(0xFF000000, new int[] {0, 0, 0xFF123456}, new int[] {1, 0, 0xFF123456}, new int[] {2, 0, 0xFF123456},
                new int[] {0, 1, 0x007F7F7F}, new int[] {1, 1, 0x007F7F7F}, new int[] {2, 1, 0x007F7F7F},
                new int[] {5, 5, 0x10ABCDEF}, new int[] {5, 6, 0x10ABCDEF}, new int[] {5, 7, 0x10ABCDEF});
        clear(0xFF000000);
        ua m = mask(new int[] {1}, new int[] {5});
        set.oa(1, 0, 0, 0x00FFFFFF, 0, m, 0, 0);  // masked, alpha 0: d * 255 / 256 on columns 1 and 2
        expect(0xFF000000, new int[] {1, 0, 0}, new int[] {2, 0, 0});
        m.o(0);
        set.o();
    }

    @Test
    void paletteDraws() {
        wa set = palette();
        clear(0xFFFFFFFF);
        set.HA(1, 2, 2, 0x12345678, false);
        set.HA(1, 2, 4, 0x12345678, true);
        set.ua(1, 8, 8, 0, false);  // box 3 wide, 1 tall: byte i * 1 + 0
        expect(0xFFFFFFFF, new int[] {2, 2, 0xFF000011}, new int[] {3, 2, 0xFF000022}, new int[] {4, 2, 0x80000033},
                new int[] {2, 4, 0x12345678}, new int[] {3, 4, 0x12345678}, new int[] {4, 4, 0x12345678},
                new int[] {8, 8, 0xFF000011}, new int[] {9, 8, 0xFF000022}, new int[] {10, 8, 0x80000033});
        clear(0xFFFFFFFF);
        ua m = mask(new int[] {3}, new int[] {1});
        set.OA(1, 2, 2, 0, false, m, 0, 2);
        set.OA(1, 2, 3, 0x12345678, true, m, 0, 3);
        expect(0xFFFFFFFF, new int[] {3, 2, 0xFF000022}, new int[] {3, 3, 0x12345678});
        m.o(0);
        set.o();
    }

    @Test
    void aReleasedMaskDrawsUnmaskedAndANullOneRaises() {
        wa set = palette();
        ua m = mask(new int[] {0}, new int[] {0});
        m.o(0);
        clear(0);
        set.OA(1, 0, 0, 0, false, m, 0, 0);
        expect(0, new int[] {0, 0, 0xFF000011}, new int[] {1, 0, 0xFF000022}, new int[] {2, 0, 0x80000033});
        r cov = coverage();
        ea ink = ink();
        assertThrows(NullPointerException.class, () -> set.OA(1, 0, 0, 0, false, null, 0, 0));
        assertThrows(NullPointerException.class, () -> cov.V(1, 0, 0, 0, 0, null, 0, 0));
        assertThrows(NullPointerException.class, () -> ink.oa(1, 0, 0, 0, 0, null, 0, 0));
        set.o();
        cov.o();
        ink.o();
    }

    @Test
    void drawsAfterThePoolCompacted() {
        ua first = mask(new int[240], new int[240]);
        wa set = palette();
        first.o(0);
        int[] filler = new int[300];
        java.util.Arrays.fill(filler, 0x7F7F7F7F);
        ua second = mask(filler, filler);  // fits only once the set has slid down over the freed mask
        assertEquals(0, context.poolFullCalls);
        clear(-1);
        set.HA(0, 0, 0, 0, false);  // bytes 255, 128 and 64 index entries past the palette: 0
        set.HA(1, 5, 5, 0, false);
        expect(-1, new int[] {1, 2, 0}, new int[] {1, 3, 0}, new int[] {2, 3, 0}, new int[] {5, 5, 0xFF000011},
                new int[] {6, 5, 0xFF000022}, new int[] {7, 5, 0x80000033});
        second.o(0);
        set.o();
    }

    @Test
    void aFailedBuildLeavesTheObjectAndTheByteCountAsTheyWere() {
        fa tiny = new fa();
        tiny.U(0, 64);
        context.onPoolFull = () -> { throw new OutOfMemoryError("no room"); };
        byte[][] big = {new byte[100000]};
        int baseline = context.XA();
        r fresh = new r();
        assertThrows(OutOfMemoryError.class, () -> fresh.D(0, tiny, big, new int[] {10}, new int[] {20}, null, null));
        assertEquals(0, fresh.nativeid);
        assertEquals(baseline, context.XA());

        context.onPoolFull = null;
        wa held = new wa();
        held.r(0, tiny, new byte[][] {{1}}, PALETTE, new int[] {1}, new int[] {1}, new int[] {0}, new int[] {0});
        long built = held.nativeid;
        int one = context.XA();
        context.onPoolFull = () -> { throw new OutOfMemoryError("no room"); };
        assertThrows(OutOfMemoryError.class,
                () -> held.r(0, tiny, big, PALETTE, new int[] {10}, new int[] {20}, null, null));
        assertEquals(built, held.nativeid);
        assertEquals(one, context.XA());
        context.onPoolFull = null;
        clear(0);
        held.HA(0, 0, 0, 0, false);
        expect(0, new int[] {0, 0, 0xFF000011});
        held.o();
        assertEquals(baseline, context.XA());
        tiny.o(0);
    }

    @Test
    void aRebuildReplacesTheSetWithoutLeaking() {
        int baseline = context.XA();
        r set = coverage();
        int one = context.XA() - baseline;
        assertTrue(one > 0);
        set.D(0, pool, IMAGES, WIDTHS, HEIGHTS, XOFFSETS, YOFFSETS);
        assertEquals(baseline + one, context.XA());
        set.o();
        assertEquals(baseline, context.XA());
        set.o();  // twice: nothing
        assertEquals(0, set.nativeid);
    }

    @Test
    void fiveThousandGlyphs() {
        int n = 5000;
        byte[][] images = new byte[n][];
        int[] widths = new int[n], heights = new int[n], offsets = new int[n];
        for (int i = 0; i < n; i++) {
            images[i] = new byte[] {(byte) (i % 3 + 1)};
            widths[i] = heights[i] = 1;
        }
        wa set = new wa();
        set.r(0, pool, images, PALETTE, widths, heights, offsets, offsets);
        clear(0);
        set.HA(n - 1, 0, 0, 0, false);  // 4999 % 3 + 1 = 2
        set.HA(n, 1, 0, 0, false);      // past the count: nothing
        expect(0, new int[] {0, 0, 0xFF000022});
        set.o();
    }

    @Test
    void nullAndShortArraysBuildSetsThatDrawNothingBadly() {
        wa nulls = new wa();
        nulls.r(0, pool, null, null, null, null, null, null);
        assertNotEquals(0, nulls.nativeid);
        r holes = new r();
        holes.D(0, pool, new byte[][] {null, {1}}, new int[] {1, 1}, new int[] {1, 1}, new int[] {0}, new int[] {0, 0});
        ea shortimage = new ea();
        shortimage.X(0, pool, new byte[][] {{1, 1, 1}}, new int[] {2}, new int[] {2}, new int[1], new int[1]);
        clear(0);
        nulls.HA(0, 0, 0, 0, true);
        nulls.ua(0, 0, 0, 0, false);
        holes.HA(0, 0, 0, -1, 0);   // an empty image
        holes.HA(1, 0, 0, -1, 0);   // xoffsets one short
        shortimage.HA(0, 0, 0, -1, 0);
        shortimage.ua(0, 0, 0, -1, 0);
        for (int glyph : new int[] {-1, 0x8000, Integer.MAX_VALUE, Integer.MIN_VALUE})
            holes.ua(glyph, 0, 0, -1, 0);
        expect(0);
        nulls.o();
        holes.o();
        shortimage.o();
    }

    @Test
    void farPositionsDrawNothingAndDoNotWrap() {
        ea set = ink();
        wa pal = palette();
        ua m = mask(new int[] {0}, new int[] {Integer.MAX_VALUE});
        clear(0);
        int[] far = {Integer.MAX_VALUE, Integer.MIN_VALUE, Integer.MAX_VALUE - 1, Integer.MIN_VALUE + 1};
        for (int x : far)
            for (int y : far) {
                set.HA(0, x, y, -1, 0);
                set.ua(0, x, y, -1, 0);
                set.oa(0, x, y, -1, 0, m, x, y);
                pal.ua(1, x, y, -1, true);
                pal.OA(1, x, y, -1, false, m, Integer.MIN_VALUE, y);
            }
        expect(0);
        m.o(0);
        set.o();
        pal.o();
    }

    @Test
    void aMissingPoolRaisesNullPointerException() {
        fa gone = new fa();
        fa released = new fa();
        released.U(0, 4096);
        released.o(0);
        Executable[] builds = {
            () -> new r().D(0, null, IMAGES, WIDTHS, HEIGHTS, XOFFSETS, YOFFSETS),
            () -> new ea().X(0, gone, IMAGES, WIDTHS, HEIGHTS, XOFFSETS, YOFFSETS),
            () -> new wa().r(0, released, IMAGES, PALETTE, WIDTHS, HEIGHTS, XOFFSETS, YOFFSETS),
        };
        for (Executable build : builds) assertThrows(NullPointerException.class, build);
    }

    @Test
    void drawsWithoutASetRaiseNullPointerException() {
        r cov = coverage();
        cov.o();  // used after destroy
        ea ink = new ea();
        wa pal = new wa();
        ua m = mask(new int[] {0}, new int[] {4});
        Executable[] draws = {
            () -> cov.HA(0, 0, 0, 0, 0), () -> cov.V(0, 0, 0, 0, 0, m, 0, 0), () -> cov.ua(0, 0, 0, 0, 0),
            () -> ink.HA(0, 0, 0, 0, 0), () -> ink.oa(0, 0, 0, 0, 0, m, 0, 0), () -> ink.ua(0, 0, 0, 0, 0),
            () -> pal.HA(0, 0, 0, 0, true), () -> pal.OA(0, 0, 0, 0, true, m, 0, 0), () -> pal.ua(0, 0, 0, 0, true),
        };
        for (Executable draw : draws) assertThrows(NullPointerException.class, draw);
        ink.o();  // destroying an object that holds nothing does nothing
        pal.o();
        m.o(0);
    }

    @Test
    void drawsNeedARenderContext() {
        r cov = coverage();
        ea ink = ink();
        wa pal = palette();
        ua m = mask(new int[] {0}, new int[] {4});
        context.n(null);
        context.o(0);
        Executable[] draws = {
            () -> cov.HA(0, 0, 0, 0, 0), () -> cov.V(0, 0, 0, 0, 0, m, 0, 0), () -> cov.ua(0, 0, 0, 0, 0),
            () -> ink.HA(0, 0, 0, 0, 0), () -> ink.oa(0, 0, 0, 0, 0, m, 0, 0), () -> ink.ua(0, 0, 0, 0, 0),
            () -> pal.HA(0, 0, 0, 0, true), () -> pal.OA(0, 0, 0, 0, true, m, 0, 0), () -> pal.ua(0, 0, 0, 0, true),
        };
        for (Executable draw : draws) assertThrows(IllegalStateException.class, draw);
        cov.o();
        ink.o();
        pal.o();
        m.o(0);
    }
}
