import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** The unscaled, tiled and masked sprite draws of ga into a bound canvas, read back with ia.Y. */
class BlitTest extends BoundCanvasTest {
    ga sprite;
    long h;

    BlitTest() {
        super(20, 10);
    }

    @BeforeEach
    void create() {
        sprite = new ga();
        sprite.R(0, new int[] {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFF405060}, 0, 2, 2, 2, false);
        h = sprite.nativeid;
    }

    @AfterEach
    void destroy() {
        sprite.la(h, 0);
    }

    int at(int x, int y) { return context.Y(x, y, 1, 1)[0]; }

    @Test
    void plainCopyPlacesTheStoredPixelsAfterTheTrims() {
        sprite.E(h, 3, 2, 0, 0);
        sprite.f(h, 10, 5, 1, 0, 0);
        assertEquals(0xFF102030, at(13, 7));
        assertEquals(0x80FFFFFF, at(14, 7));
        assertEquals(0x00000000, at(13, 8));
        assertEquals(0xFF405060, at(14, 8));
        assertEquals(0, at(12, 7));
    }

    @Test
    void modulateAlphaBlendsSinglePixelsWithTheWeight255() {
        int[] white = new int[20 * 10];
        java.util.Arrays.fill(white, 0xFFFFFFFF);
        context.xa(0, 0, 20, 10, white, 0, 20);
        // Pixel (0,0) modulated by 0xFFFFFFFF: each byte s - 1; alpha 0xFE blends over white with 255 - 0xFE.
        sprite.f(h, 0, 0, 0, 0xFFFFFFFF, 1);
        int t = 0xFE0F1F2F;
        int expected = 0;
        for (int ch = 0; ch < 32; ch += 8) {
            int tb = t >>> ch & 255, v = (tb * 0xFE >> 8) + (255 * (255 - 0xFE) >> 8);
            expected |= v << ch;
        }
        assertEquals(expected, at(0, 0));
    }

    @Test
    void invalidCodesDrawNothingAndZeroHandlesRaise() {
        int[] before = context.Y(0, 0, 20, 10);
        sprite.f(h, 0, 0, 5, 0, 0);
        sprite.f(h, 0, 0, 1, 0, 3);
        sprite.ia(h, 0, 0, 20, 10, -1, 0, 0);
        sprite.f(0, 0, 0, 5, 0, 0);  // no member: the handle is not used
        assertArrayEquals(before, context.Y(0, 0, 20, 10));
        Executable[] calls = {() -> sprite.f(0, 0, 0, 1, 0, 0), () -> sprite.ia(0, 0, 0, 4, 4, 1, 0, 0),
                              () -> sprite.L(0, 0, 0, 1, 0, 0), () -> sprite.L(h, 0, 0, 0, 0, 0)};
        for (Executable call : calls) assertThrows(NullPointerException.class, call);
        context.n(null);
        sprite.f(0, 0, 0, 1, 0, 0);  // no colour buffer: quietly nothing
        sprite.ia(0, 0, 0, 4, 4, 1, 0, 0);
        sprite.L(0, 0, 0, 0, 0, 0);
        context.o(0);
        assertThrows(IllegalStateException.class, () -> sprite.f(h, 0, 0, 1, 0, 0));
        context.q(null, 0, 0);
    }

    @Test
    void tilesFillTheRectangleAndRestoreTheClip() {
        context.JA(1, 1, 19, 9);
        sprite.ia(h, 2, 1, 5, 3, 1, 0, 0);
        int[] out = context.Y(0, 0, 20, 10);
        int[] stored = {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFF405060};
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 20; x++) {
                boolean inside = x >= 2 && x < 7 && y >= 1 && y < 4;
                int expected = inside ? stored[((y - 1) % 2) * 2 + (x - 2) % 2] : 0;
                assertEquals(expected, out[y * 20 + x], x + "," + y);
            }
        int[] clip = new int[4];
        context.TA(clip);
        assertArrayEquals(new int[] {1, 1, 19, 9}, clip);
    }

    @Test
    void maskedBlitKeepsToTheSpans() {
        fa pool = new fa();
        pool.U(0, 4096);
        ua mask = new ua();
        mask.R(0, pool, 2, 2, new int[] {1, 0}, new int[] {1, 1});
        sprite.L(h, 4, 4, mask.nativeid, 4, 4);
        // Row 4: column 5 only (0x80FFFFFF over 0: (255 * 0x80) >> 8 = 0x7F, alpha (0x80 * 0x80) >> 8 = 0x40).
        assertEquals(0, at(4, 4));
        assertEquals(0x407F7F7F, at(5, 4));
        // Row 5: column 4 only, transparent source over 0.
        assertEquals(0, at(4, 5));
        assertEquals(0, at(5, 5));
        mask.o(0);
        pool.o(0);
    }

    @Test
    void scaledAndDepthTestedScaledDraws() {
        int[] stored = {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFF405060};
        sprite.b(h, 1, 1, 4, 4, 1, 0, 0, 0);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 4; x++) assertEquals(stored[(y / 2) * 2 + x / 2], at(1 + x, 1 + y), x + "," + y);
        // Over the canvas's cleared depth every finite z passes.
        sprite.ZA(h, 10, 1, 7, 4, 4, 1, 0, 0, 0);
        assertArrayEquals(context.Y(1, 1, 4, 4), context.Y(10, 1, 4, 4));
        sprite.b(h, 1, 6, 4, 4, 5, 0, 0, 0);  // invalid code: nothing
        assertEquals(0, at(1, 6));
        // Without a depth buffer ZA draws what b draws.
        ga target = new ga();
        target.OA(0, 8, 8);
        context.da(target.nativeid, 0);
        context.xa(0, 0, 8, 8, new int[64], 0, 8);
        sprite.b(h, 0, 0, 3, 5, 0, 0x80C0C0C0, 1, 0);
        int[] scaled = context.Y(0, 0, 8, 8);
        context.xa(0, 0, 8, 8, new int[64], 0, 8);
        sprite.ZA(h, 0, 0, 1000, 3, 5, 0, 0x80C0C0C0, 1, 0);
        assertArrayEquals(scaled, context.Y(0, 0, 8, 8));
        context.n(canvas);
        target.la(target.nativeid, 0);
        assertThrows(NullPointerException.class, () -> sprite.b(0, 0, 0, 2, 2, 1, 0, 0, 0));
        assertThrows(NullPointerException.class, () -> sprite.ZA(0, 0, 0, 0, 2, 2, 1, 0, 0, 0));
    }

    @Test
    void transformedIdentityMirrorAndMaskedDraws() {
        int[] stored = {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFF405060};
        sprite.HA(h, 4, 2, 6, 2, 4, 4, 1, 0, 0, 0);  // corners (x0,y0) (x1,y1) (x2,y2): identity at (4, 2)
        assertArrayEquals(stored, context.Y(4, 2, 2, 2));
        sprite.HA(h, 12, 2, 10, 2, 12, 4, 1, 0, 0, 0);  // mirrored left to right at (10, 2)
        assertArrayEquals(new int[] {stored[1], stored[0], stored[3], stored[2]}, context.Y(10, 2, 2, 2));
        sprite.HA(h, 4, 6, 6, 6, 4, 8, 5, 0, 0, 0);  // invalid code
        assertArrayEquals(new int[4], context.Y(4, 6, 2, 2));
        fa pool = new fa();
        pool.U(0, 4096);
        ua mask = new ua();
        mask.R(0, pool, 2, 1, new int[] {1}, new int[] {1});
        sprite.pa(h, 14, 6, 16, 6, 14, 8, 0, mask.nativeid, 14, 6, true);  // only (15, 6), copied
        assertArrayEquals(new int[] {0, stored[1], 0, 0}, context.Y(14, 6, 2, 2));
        assertThrows(NullPointerException.class, () -> sprite.HA(0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 0));
        assertThrows(NullPointerException.class, () -> sprite.pa(h, 0, 0, 2, 0, 0, 2, 0, 0, 0, 0, true));
        mask.o(0);
        pool.o(0);
    }
}
