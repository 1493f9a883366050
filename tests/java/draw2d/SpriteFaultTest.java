import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import testhooks.Draw2dHooks;

/** Bad input to the sprite natives: each raises its Java exception before anything is made or written. */
class SpriteFaultTest extends BoundCanvasTest {
    ga sprite;
    long h;

    SpriteFaultTest() {
        super(8, 8);
    }

    @BeforeEach
    void create() {
        sprite = new ga();
        sprite.R(0, new int[16], 0, 4, 4, 4, false);
        h = sprite.nativeid;
    }

    @AfterEach
    void destroy() {
        sprite.la(h, 0);
    }

    record row(String what, Class<? extends Throwable> raises, Executable call) {}

    static void creations(row... rows) {
        for (row r : rows) assertThrows(r.raises(), r.call(), r.what());
    }

    /** Binds the canvas again (which clears it) and puts its pixels back. */
    void restore(int[] saved) {
        context.n(canvas);
        context.xa(0, 0, 8, 8, saved, 0, 8);
    }

    @Test
    void creationRejectsBadArraysAndSizes() {
        ga fresh = new ga();
        int[] sixteen = new int[16];
        byte[] bytes = new byte[16];
        int[] palette = new int[4];
        creations(
            new row("R null", NullPointerException.class, () -> fresh.R(0, null, 0, 4, 4, 4, false)),
            new row("R one short", ArrayIndexOutOfBoundsException.class, () -> fresh.R(0, new int[15], 0, 4, 4, 4, false)),
            new row("R scanline too long", ArrayIndexOutOfBoundsException.class, () -> fresh.R(0, sixteen, 0, 5, 4, 4, false)),
            new row("R negative scanline", ArrayIndexOutOfBoundsException.class, () -> fresh.R(0, sixteen, 0, -4, 4, 4, false)),
            new row("R negative width", IllegalArgumentException.class, () -> fresh.R(0, sixteen, 0, 4, -4, 4, false)),
            new row("R huge", OutOfMemoryError.class, () -> fresh.R(0, sixteen, 0, 4, 50000, 50000, false)),
            new row("OA negative", IllegalArgumentException.class, () -> fresh.OA(0, 4, -1)),
            new row("OA huge", OutOfMemoryError.class, () -> fresh.OA(0, 65536, 65536)),
            new row("ca null palette", NullPointerException.class, () -> fresh.ca(0, null, bytes, null, 0, 4, 4, 4)),
            new row("ca null indices", NullPointerException.class, () -> fresh.ca(0, palette, null, null, 0, 4, 4, 4)),
            new row("ca short indices", ArrayIndexOutOfBoundsException.class, () -> fresh.ca(0, palette, new byte[15], null, 0, 4, 4, 4)),
            new row("ca short alpha", ArrayIndexOutOfBoundsException.class, () -> fresh.ca(0, palette, bytes, new byte[15], 0, 4, 4, 4)),
            new row("ca negative scanline", ArrayIndexOutOfBoundsException.class, () -> fresh.ca(0, palette, bytes, null, 0, -4, 4, 4)),
            new row("ca index past the palette", ArrayIndexOutOfBoundsException.class, () -> {
                byte[] far = new byte[16];
                far[15] = 4;
                fresh.ca(0, palette, far, null, 0, 4, 4, 4);
            }),
            new row("ca unsigned index past the palette", ArrayIndexOutOfBoundsException.class, () -> {
                byte[] far = new byte[16];
                far[3] = (byte) 0xFF;
                fresh.ca(0, new int[255], far, new byte[16], 0, 4, 4, 4);
            }));
        assertEquals(0, fresh.nativeid);
        // A failed creation on an object that holds a sprite keeps it.
        assertThrows(NullPointerException.class, () -> sprite.R(0, null, 0, 4, 4, 4, false));
        assertEquals(h, sprite.nativeid);
        assertEquals(4, sprite.t(h));
    }

    @Test
    void arraysOfTheQueriesAndCopies() {
        int[] data = new int[16];
        row[] rows = {
            new row("XA null", NullPointerException.class, () -> sprite.XA(h, null)),
            new row("XA three", ArrayIndexOutOfBoundsException.class, () -> sprite.XA(h, new int[3])),
            new row("JA null", NullPointerException.class, () -> sprite.JA(h, 0, 0, 4, 4, null, 0, 4)),
            new row("JA one short", ArrayIndexOutOfBoundsException.class, () -> sprite.JA(h, 0, 0, 4, 4, new int[15], 0, 4)),
            new row("JA negative offset", ArrayIndexOutOfBoundsException.class, () -> sprite.JA(h, 0, 0, 4, 4, data, -1, 4)),
            new row("JA negative scanline", ArrayIndexOutOfBoundsException.class, () -> sprite.JA(h, 0, 0, 4, 4, data, 3, -4)),
            new row("JA offset past the end", ArrayIndexOutOfBoundsException.class, () -> sprite.JA(h, 0, 0, 1, 1, data, 16, 4)),
            new row("q channel 4", IllegalArgumentException.class, () -> sprite.q(h, 0, 0, 4)),
            new row("q channel -1", IllegalArgumentException.class, () -> sprite.q(h, 0, 0, -1)),
        };
        java.util.Arrays.fill(data, 0x55555555);
        context.xa(0, 0, 8, 8, new int[64], 0, 8);  // transparent black everywhere
        for (row r : rows) assertThrows(r.raises(), r.call(), r.what());
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> sprite.q(h, 0, 0, 4));
        assertEquals("", e.getMessage() == null ? "" : e.getMessage());
        context.da(h, 0);
        assertArrayEquals(new int[16], context.Y(0, 0, 4, 4), "nothing written");
        context.n(canvas);
    }

    int[] spritePixels() {
        int[] saved = context.Y(0, 0, 8, 8);
        context.da(h, 0);
        int[] out = context.Y(0, 0, 4, 4);
        restore(saved);
        return out;
    }

    @Test
    void regionsWhollyOutsideChangeNothing() {
        int[] ones = new int[64];
        java.util.Arrays.fill(ones, 0x01010101);
        context.xa(0, 0, 8, 8, ones, 0, 8);
        int[] nines = new int[16];
        java.util.Arrays.fill(nines, 9);
        // Corners of a 4 x 4 region that misses the 4 x 4 sprite, and of one that misses the 8 x 8 target.
        int[][] corners = {{-4, 0}, {4, 0}, {0, -4}, {0, 4}, {-10, 0}, {20, 0}, {0, -10}, {0, 20},
                           {Integer.MAX_VALUE - 1, 0}, {0, Integer.MAX_VALUE}, {Integer.MIN_VALUE, Integer.MIN_VALUE}};
        int[][] sources = {{-4, 0}, {8, 0}, {0, -4}, {0, 8}, {-10, 0}, {20, 0}, {0, -10}, {0, 20},
                           {Integer.MAX_VALUE - 1, 0}, {0, Integer.MAX_VALUE}, {Integer.MIN_VALUE, Integer.MIN_VALUE}};
        for (int k = 0; k < corners.length; k++) {
            int[] at = corners[k], from = sources[k];
            sprite.JA(h, at[0], at[1], 4, 4, nines, 0, 4);
            sprite.B(h, at[0], at[1], 4, 4, 0, 0);
            sprite.B(h, 0, 0, 4, 4, from[0], from[1]);
            sprite.q(h, from[0], from[1], 3);
            ga copy = new ga();
            Draw2dHooks.makeFromTarget(copy, from[0], from[1], 4, 4, true);
            context.da(copy.nativeid, 0);
            assertArrayEquals(new int[16], context.Y(0, 0, 4, 4), "source outside: zeros, not heap bytes");
            context.n(canvas);
            copy.la(copy.nativeid, 0);
        }
        assertArrayEquals(new int[16], spritePixels());
        // A huge region writes only the sprite: the part inside starts 5 columns and rows in.
        sprite.JA(h, -5, -5, Integer.MAX_VALUE, Integer.MAX_VALUE, new int[] {7, 7, 7, 7}, -5, 0);
        int[] sevens = new int[16];
        java.util.Arrays.fill(sevens, 7);
        assertArrayEquals(sevens, spritePixels());
        // Partly outside on the left: sprite column 0 takes data column 3.
        int[] data = new int[16];
        for (int i = 0; i < 16; i++) data[i] = 100 + i;
        sprite.JA(h, -3, 0, 4, 4, data, 0, 4);
        int[] out = spritePixels();
        for (int y = 0; y < 4; y++) {
            assertEquals(103 + 4 * y, out[4 * y]);
            assertEquals(7, out[4 * y + 1]);
        }
    }

    @Test
    void zeroHandlesAndNoContext() {
        int[] four = new int[4];
        Executable[] calls = {
            () -> sprite.t(0), () -> sprite.ka(0), () -> sprite.g(0), () -> sprite.F(0),
            () -> sprite.E(0, 1, 1, 1, 1), () -> sprite.XA(0, four), () -> sprite.JA(0, 0, 0, 1, 1, four, 0, 1),
            () -> sprite.B(0, 0, 0, 1, 1, 0, 0), () -> sprite.q(0, 0, 0, 0),
        };
        for (Executable call : calls) assertThrows(NullPointerException.class, call);
        context.n(null);
        context.o(0);
        for (Executable call : new Executable[] {() -> sprite.B(h, 0, 0, 1, 1, 0, 0), () -> sprite.q(h, 0, 0, 0),
                                                 () -> Draw2dHooks.makeFromTarget(new ga(), 0, 0, 1, 1, false)}) {
            IllegalStateException e = assertThrows(IllegalStateException.class, call);
            assertEquals("No render context", e.getMessage());
        }
        context.q(null, 0, 0);
    }
}
