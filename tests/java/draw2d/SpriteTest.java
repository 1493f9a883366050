import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.Test;
import testhooks.Draw2dHooks;

/** Sprites made, queried, filled and destroyed through the ga natives; pixels read back by binding the sprite. */
class SpriteTest extends BoundCanvasTest {
    SpriteTest() {
        super(40, 30);
    }

    static ga made(int width, int height) {
        ga sprite = new ga();
        sprite.OA(0, width, height);
        return sprite;
    }

    static ga filled(int width, int height, int value) {
        int[] words = new int[width * height];
        java.util.Arrays.fill(words, value);
        ga sprite = new ga();
        sprite.R(0, words, 0, width, width, height, false);
        return sprite;
    }

    /** The sprite's pixels, read by binding it as the target; the canvas is bound again afterwards. */
    int[] pixels(ga sprite) {
        int[] saved = context.Y(0, 0, 40, 30);
        context.da(sprite.nativeid, 0);
        int[] out = context.Y(0, 0, sprite.t(sprite.nativeid), sprite.g(sprite.nativeid));
        restore(saved);
        return out;
    }

    static int pattern(int x, int y) { return 0x40000000 | x << 16 | y << 8 | (x ^ y); }

    /** Fills the bound canvas with pattern(x, y), alpha 0x40. */
    void paintCanvas() {
        int[] all = new int[40 * 30];
        for (int y = 0; y < 30; y++) for (int x = 0; x < 40; x++) all[y * 40 + x] = pattern(x, y);
        context.xa(0, 0, 40, 30, all, 0, 40);
    }

    /** Binds the canvas again (which clears it) and puts its pixels back. */
    void restore(int[] saved) {
        context.n(canvas);
        context.xa(0, 0, 40, 30, saved, 0, 40);
    }

    @Test
    void queriesAndTrims() {
        ga sprite = made(10, 20);
        long h = sprite.nativeid;
        assertNotEquals(0, h);
        assertEquals(10, sprite.t(h));
        assertEquals(20, sprite.g(h));
        assertEquals(10, sprite.ka(h));
        sprite.E(h, 2, 3, 4, 5);
        assertEquals(16, sprite.ka(h));
        assertEquals(28, sprite.F(h));
        assertEquals(10, sprite.t(h), "the stored size stays");
        int[] out = {0, 0, 0, 0, 99};
        sprite.XA(h, out);
        assertArrayEquals(new int[] {2, 3, 4, 5, 99}, out);
        sprite.la(h, 0);
        assertEquals(0, sprite.nativeid);
        ga empty = new ga();
        empty.nativeid = 1234;
        empty.la(0, 0);
        assertEquals(0, empty.nativeid, "handle 0 frees nothing and still clears nativeid");
    }

    @Test
    void fromPixelsKeepsWordsOrMakesThemOpaque() {
        // 3 x 2 read with scanline 4 (the fourth word of each row is skipped).
        int[] source = {0, 0x00123456, 0x80ABCDEF, 11, -1, 7, 0x01000000, 12};
        ga plain = new ga();
        plain.R(0, source, 0, 4, 3, 2, false);
        assertArrayEquals(new int[] {0, 0x00123456, 0x80ABCDEF, -1, 7, 0x01000000}, pixels(plain));
        ga opaque = new ga();
        opaque.R(0, source, 0, 4, 3, 2, true);
        assertArrayEquals(new int[] {0, 0xFF123456, 0xFFABCDEF, -1, 0xFF000007, 0xFF000000}, pixels(opaque));
        // Making a sprite again on the same object replaces the old one.
        opaque.R(0, new int[] {5}, 0, 1, 1, 1, false);
        assertArrayEquals(new int[] {5}, pixels(opaque));
        plain.la(plain.nativeid, 0);
        opaque.la(opaque.nativeid, 0);
    }

    @Test
    void fromPalette() {
        int[] palette = new int[6];
        palette[0] = 0x7F102030;
        palette[5] = 0x00ABCDEF;
        byte[] indices = {0, 5, 9, 5, 0, 9};  // 2 x 2 read with scanline 3
        ga noalpha = new ga();
        noalpha.ca(0, palette, indices, null, 0, 3, 2, 2);
        assertArrayEquals(new int[] {0, 0xFFABCDEF, 0xFFABCDEF, 0}, pixels(noalpha));
        byte[] alpha = {0x40, 0x40, 0, 0x40, 0x40, 0};
        ga withalpha = new ga();
        withalpha.ca(0, palette, indices, alpha, 0, 3, 2, 2);
        assertArrayEquals(new int[] {0x40102030, 0x40ABCDEF, 0x40ABCDEF, 0x40102030}, pixels(withalpha));
        noalpha.la(noalpha.nativeid, 0);
        withalpha.la(withalpha.nativeid, 0);
    }

    @Test
    void copyRowsFromAnArrayWithOffsetAndScanline() {
        ga sprite = filled(6, 5, 0x11111111);
        long h = sprite.nativeid;
        int[] data = new int[7 + 100 * 3 + 4];
        for (int r = 0; r < 3; r++) for (int i = 0; i < 4; i++) data[7 + 100 * r + i] = 1000 * r + i + 1;
        sprite.JA(h, 1, 2, 4, 3, data, 7, 100);
        int[] out = pixels(sprite);
        for (int y = 0; y < 5; y++)
            for (int x = 0; x < 6; x++) {
                boolean inside = x >= 1 && x < 5 && y >= 2;
                assertEquals(inside ? data[7 + 100 * (y - 2) + x - 1] : 0x11111111, out[y * 6 + x], x + "," + y);
            }
        // Partly outside: only the part inside the sprite is written, and only it is checked against the array.
        int[] small = {1, 2, 3, 4};
        sprite.JA(h, 4, -1, 3, 2, small, -2, 3);  // rows -1 and 0; row 0 reads small[-2 + 3 .. + 2]
        out = pixels(sprite);
        assertEquals(2, out[4]);
        assertEquals(3, out[5]);
        sprite.la(h, 0);
    }

    @Test
    void copyFromTheTargetMakesOpaqueAndSetAlphaTakesAChannel() {
        paintCanvas();
        ga sprite = filled(5, 4, 0x22222222);
        long h = sprite.nativeid;
        sprite.B(h, 1, 1, 3, 2, 10, 20);
        int[] out = pixels(sprite);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 5; x++) {
                boolean inside = x >= 1 && x < 4 && y >= 1 && y < 3;
                int expected = inside ? (pattern(x - 1 + 10, y - 1 + 20) | 0xFF000000) : 0x22222222;
                assertEquals(expected, out[y * 5 + x], x + "," + y);
            }
        // Source partly off the target (columns 38..42): only columns whose source is inside change.
        sprite.B(h, 0, 0, 5, 1, 38, 0);
        out = pixels(sprite);
        assertEquals(pattern(38, 0) | 0xFF000000, out[0]);
        assertEquals(pattern(39, 0) | 0xFF000000, out[1]);
        assertEquals(0x22222222, out[2]);

        ga alpha = filled(3, 2, 0x00ABCDEF);
        for (int channel = 0; channel < 4; channel++) {
            alpha.q(alpha.nativeid, 4, 5, channel);
            out = pixels(alpha);
            for (int y = 0; y < 2; y++)
                for (int x = 0; x < 3; x++) {
                    int v = pattern(4 + x, 5 + y);
                    int a = channel == 0 ? v >> 16 & 255 : channel == 1 ? v >> 8 & 255 : channel == 2 ? v & 255 : 255;
                    assertEquals(0x00ABCDEF | a << 24, out[y * 3 + x], "channel " + channel);
                }
        }
        alpha.q(alpha.nativeid, 39, -1, 3);  // only (39, 0) lies on the target: sprite pixel (0, 1)
        sprite.la(h, 0);
        alpha.la(alpha.nativeid, 0);
    }

    @Test
    void makeFromTargetIsNotBoundByTheVmButExported() {
        ga sprite = new ga();
        assertThrows(UnsatisfiedLinkError.class, () -> sprite.m(null, null, 0, 0, 1, 1, false));
        assertTrue(Draw2dHooks.exported());
        paintCanvas();
        Draw2dHooks.makeFromTarget(sprite, 37, 28, 4, 3, true);
        assertEquals(4, sprite.t(sprite.nativeid));
        int[] out = pixels(sprite);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++) {
                boolean inside = 37 + x < 40 && 28 + y < 30;
                assertEquals(inside ? pattern(37 + x, 28 + y) | 0xFF000000 : 0, out[y * 4 + x], x + "," + y);
            }
        Draw2dHooks.makeFromTarget(sprite, 0, 0, 2, 1, false);
        assertArrayEquals(new int[] {pattern(0, 0), pattern(1, 0)}, pixels(sprite));
        long before = sprite.nativeid;
        context.n(null);
        Exception e = assertThrows(Exception.class, () -> Draw2dHooks.makeFromTarget(sprite, 0, 0, 2, 2, false));
        assertEquals(Exception.class, e.getClass());
        assertEquals("No colour buffer", e.getMessage());
        assertEquals(before, sprite.nativeid, "nothing created");
        context.n(canvas);
        sprite.la(sprite.nativeid, 0);
    }

    @Test
    void noColourBufferRaisesTheBaseExceptionAndChangesNothing() {
        ga sprite = filled(2, 2, 0x33333333);
        long h = sprite.nativeid;
        context.n(null);
        for (Runnable call : new Runnable[] {() -> sprite.B(h, 0, 0, 2, 2, 0, 0), () -> sprite.q(h, 0, 0, 1)}) {
            Exception e = assertThrows(Exception.class, call::run);
            assertEquals(Exception.class, e.getClass());
            assertEquals("No colour buffer", e.getMessage());
        }
        context.n(canvas);
        assertArrayEquals(new int[] {0x33333333, 0x33333333, 0x33333333, 0x33333333}, pixels(sprite));
        sprite.la(h, 0);
    }

    @Test
    void destroyingTheBoundSpriteUnbindsIt() {
        ga sprite = filled(4, 4, 1);
        context.da(sprite.nativeid, 0);
        sprite.la(sprite.nativeid, 0);
        Exception e = assertThrows(Exception.class, () -> context.Y(0, 0, 4, 4));
        assertEquals("No colour buffer", e.getMessage());
        int[] clip = new int[4];
        context.TA(clip);
        context.n(canvas);
        assertEquals(0, context.Y(0, 0, 1, 1)[0]);
    }
}
