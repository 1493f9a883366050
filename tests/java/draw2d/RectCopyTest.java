import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Rectangle copies of xa between a bound canvas and a sprite or depth target. */
class RectCopyTest extends BoundCanvasTest {
    ga sprite;
    o depth;
    long ctx, spr, dep;

    RectCopyTest() {
        super(16, 12);
    }

    @BeforeEach
    void create() {
        int[] all = new int[16 * 12];
        for (int i = 0; i < all.length; i++) all[i] = 0x10000 + i;
        context.xa(0, 0, 16, 12, all, 0, 16);
        sprite = new ga();
        sprite.R(0, new int[6 * 4], 0, 6, 6, 4, false);
        depth = new o();
        depth.ga(6, 4);
        ctx = context.nativeid;
        spr = sprite.nativeid;
        dep = depth.nativeid;
    }

    @AfterEach
    void destroy() {
        sprite.la(spr, 0);
        depth.UA(dep, 0);
    }

    int[] spritePixels() {
        int[] saved = context.Y(0, 0, 16, 12);
        context.da(spr, 0);
        int[] out = context.Y(0, 0, 6, 4);
        restore(saved);
        return out;
    }

    /** Binds the canvas again (which clears it) and puts its pixels back. */
    void restore(int[] saved) {
        context.n(canvas);
        context.xa(0, 0, 16, 12, saved, 0, 16);
    }

    @Test
    void colourBothWaysWithEveryCornerInItsPlace() {
        int[] before = context.Y(0, 0, 16, 12);
        xa.l(ctx, spr, 0, 3, 4, 2, 3, 1, 0, true, false);
        int[] out = spritePixels();
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 6; x++) {
                boolean inside = x >= 1 && x < 3 && y < 3;
                assertEquals(inside ? 0x10000 + (4 + y) * 16 + 3 + x - 1 : 0, out[y * 6 + x], x + "," + y);
            }
        xa.BA(ctx, spr, 0, 1, 1, 2, 2, 13, 9, true, false);
        int[] back = context.Y(0, 0, 16, 12);
        for (int y = 0; y < 12; y++)
            for (int x = 0; x < 16; x++) {
                boolean inside = x >= 13 && x < 15 && y >= 9 && y < 11;
                int expected = inside ? out[(1 + y - 9) * 6 + 1 + x - 13] : before[y * 16 + x];
                assertEquals(expected, back[y * 16 + x], x + "," + y);
            }
        // Colour and depth together; the depth round trip itself is checked in C++.
        xa.l(ctx, spr, dep, 10, 8, 6, 4, 0, 0, true, true);
        xa.BA(ctx, spr, dep, 0, 0, 6, 4, 0, 0, true, true);
        int[] corner = context.Y(0, 0, 6, 4);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 6; x++) assertEquals(back[(8 + y) * 16 + 10 + x], corner[y * 6 + x]);
    }

    @Test
    void nothingToCopy() {
        int[] before = context.Y(0, 0, 16, 12);
        xa.l(0, 0, 0, 0, 0, 5, 5, 0, 0, false, false);
        xa.BA(ctx, spr, dep, 0, 0, 0, 3, 0, 0, true, true);
        xa.BA(ctx, spr, dep, 0, 0, 3, -1, 0, 0, true, true);
        assertArrayEquals(before, context.Y(0, 0, 16, 12));
        assertArrayEquals(new int[24], spritePixels());
    }

    @Test
    void rejectionsCopyNothing() {
        int[] before = context.Y(0, 0, 16, 12);
        int[][] rects = {  // srcx, srcy, width, height, dstx, dsty, colour, depth (1/0) for xa.l
            {-1, 0, 2, 2, 0, 0, 1, 0}, {15, 0, 2, 2, 0, 0, 1, 0}, {0, -1, 2, 2, 0, 0, 1, 0}, {0, 11, 2, 2, 0, 0, 1, 0},
            {0, 0, 2, 2, -1, 0, 1, 0}, {0, 0, 2, 2, 5, 0, 1, 0}, {0, 0, 2, 2, 0, -1, 1, 0}, {0, 0, 2, 2, 0, 3, 1, 0},
            {0, 0, 2, 2, 5, 0, 0, 1}, {0, 0, 2, 2, 0, 3, 0, 1}, {0, 0, 7, 1, 0, 0, 1, 1},
            {Integer.MAX_VALUE, 0, 2, 2, 0, 0, 1, 0}, {0, 0, Integer.MAX_VALUE, 1, 0, 0, 0, 1},
        };
        for (int[] r : rects) {
            assertThrows(IllegalArgumentException.class,
                         () -> xa.l(ctx, spr, dep, r[0], r[1], r[2], r[3], r[4], r[5], r[6] == 1, r[7] == 1),
                         java.util.Arrays.toString(r));
            assertThrows(IllegalArgumentException.class,
                         () -> xa.BA(ctx, spr, dep, r[4], r[5], r[2], r[3], r[0], r[1], r[6] == 1, r[7] == 1),
                         java.util.Arrays.toString(r));
        }
        assertArrayEquals(before, context.Y(0, 0, 16, 12));
        assertArrayEquals(new int[24], spritePixels());
    }

    @Test
    void zeroHandlesThatAFlagNeeds() {
        Executable[] calls = {
            () -> xa.l(0, spr, dep, 0, 0, 1, 1, 0, 0, true, false),
            () -> xa.BA(0, spr, dep, 0, 0, 1, 1, 0, 0, false, true),
            () -> xa.l(ctx, 0, dep, 0, 0, 1, 1, 0, 0, true, false),
            () -> xa.BA(ctx, spr, 0, 0, 0, 1, 1, 0, 0, true, true),
        };
        for (Executable call : calls) assertThrows(NullPointerException.class, call);
        // No depth buffer bound: the depth flag falls away, and with it the need for a depth target.
        context.da(spr, 0);
        xa.l(ctx, 0, 0, 0, 0, 1, 1, 0, 0, false, true);
        context.n(canvas);
    }
}
