import static org.junit.jupiter.api.Assertions.*;

import java.util.Arrays;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/**
 * The render state's point sprites (sa.J) into a bound canvas, textures
 * handed over by the ia fixture's texture callback. The camera maps world
 * (X, Y, Z) to screen (X / 8 + 16, Y / 8 + 16) with depth Z / 2048 + 0.5;
 * a size of r x 16384 projects to r pixels.
 */
class PointSpritesTest {
    static final int W = 32, H = 32;
    ia context;
    c canvas;
    sa state;

    @BeforeEach
    void create() {
        context = new ia();
        context.q(new Object(), 0, 0);
        canvas = new c();
        canvas.ja(0, null, W, H);
        context.n(canvas);
        context.pa(8, 8, 16, 16);
        context.UA(0.0f, 1.0f);
        context.BA(new float[] {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        context.AA(new float[] {1.0f / 64, 0, 0, 0, 0, 1.0f / 64, 0, 0, 0, 0, 1.0f / 1024, 0, 0, 0, 0, 1});
        state = new sa();
        state.S(0, 0, 0, 0, 0);
        context.onTextureRequest = id -> {
            int[] texels = new int[128 * 128];
            Arrays.fill(texels, 0xFFFFFFFF);
            context.na((short) id, texels, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, false, false, false, false, false, 0, false,
                    false, 0);
            return true;
        };
    }

    @AfterEach
    void destroy() {
        if (state.nativeid != 0) state.ua(state.nativeid, 0);
        if (context.nativeid != 0) {
            context.onTextureRequest = null;
            context.n(null);
            context.o(0);
        }
        canvas.o(0);
    }

    /** Points at screen (sx, sy), depth 0.5, size r, the given colour and id. */
    static class points {
        int[] positions = new int[0], colours = new int[0], sizes = new int[0];
        short[] ids = new short[0];

        points add(int sx, int sy, int r, int colour, int id) {
            int n = ids.length;
            positions = Arrays.copyOf(positions, 3 * n + 3);
            positions[3 * n] = (sx - 16) * 8 * 4096;
            positions[3 * n + 1] = (sy - 16) * 8 * 4096;
            colours = Arrays.copyOf(colours, n + 1);
            colours[n] = colour;
            sizes = Arrays.copyOf(sizes, n + 1);
            sizes[n] = r * 16384;
            ids = Arrays.copyOf(ids, n + 1);
            ids[n] = (short) id;
            return this;
        }
    }

    void draw(points p, int count) { state.J(state.nativeid, 0, p.positions, p.colours, p.sizes, p.ids, count); }

    /** Pixels inside the squares {left, top, size, colour} hold that colour, the rest 0. */
    void expectSquares(int[]... squares) {
        int[] pixels = context.Y(0, 0, W, H);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                int expected = 0;
                for (int[] s : squares)
                    if (x >= s[0] && x < s[0] + s[2] && y >= s[1] && y < s[1] + s[2]) expected = s[3];
                assertEquals(expected, pixels[y * W + x], "pixel " + x + "," + y);
            }
    }

    int pixel(int x, int y) { return context.Y(x, y, 1, 1)[0]; }

    @Test
    void circlesAndTexturedSpritesWithTheTextureFromTheCallback() {
        // A circle of radius 1 (r = 3) is a 3 x 3 square; the sprite r = 3
        // covers 4 x 4 from (cx - 1, cy - 1).
        points p = new points().add(10, 10, 3, 0xFF00FF00, -1).add(20, 20, 3, 0xFFFFFFFF, 7);
        draw(p, 2);
        assertEquals(1, context.textureRequests);
        int sprite = pixel(19, 19);
        assertNotEquals(0, sprite);
        expectSquares(new int[] {9, 9, 3, 0xFF00FF00}, new int[] {19, 19, 4, sprite});
        draw(p, 2);
        assertEquals(1, context.textureRequests, "the texture is cached");
    }

    @Test
    void aLaterPointIsDrawnOverAnEarlierOne() {
        draw(new points().add(10, 10, 5, 0xFF0000FF, -1).add(11, 10, 5, 0xFFFF0000, -1), 2);
        expectSquares(new int[] {8, 8, 5, 0xFF0000FF}, new int[] {9, 8, 5, 0xFFFF0000});
    }

    @Test
    void depthOnlyFetchesTexturesAndDrawsNothing() {
        o depth = new o();
        depth.ga(W, H);
        context.da(0, depth.nativeid);
        context.pa(8, 8, 16, 16);
        draw(new points().add(10, 10, 3, -1, 7).add(12, 12, 3, -1, 8).add(14, 14, 3, -1, -1), 3);
        assertEquals(2, context.textureRequests);
        context.n(canvas);
        depth.UA(depth.nativeid, 0);
    }

    @Test
    void aCallbackThatUnbindsTheCanvasStopsTheDraw() {
        context.onTextureRequest = id -> {
            context.n(null);
            return false;
        };
        draw(new points().add(10, 10, 3, -1, 7).add(12, 12, 3, -1, 8).add(14, 14, 3, 0xFF00FF00, -1), 3);
        assertEquals(1, context.textureRequests, "the second texture is not asked for");
        context.onTextureRequest = null;
        context.n(canvas);
        context.pa(8, 8, 16, 16);
        draw(new points().add(14, 14, 3, 0xFF00FF00, -1), 1);  // the target is usable again
        expectSquares(new int[] {13, 13, 3, 0xFF00FF00});
    }

    @Test
    void countIsCutToThePointsEveryArrayHolds() {
        points two = new points().add(6, 6, 3, 0xFF0000FF, -1).add(20, 20, 3, 0xFF0000FF, -1);
        int[] first = {5, 5, 3, 0xFF0000FF}, both = {19, 19, 3, 0xFF0000FF};
        for (int cut = 0; cut < 4; cut++) {
            points p = new points().add(6, 6, 3, 0xFF0000FF, -1).add(20, 20, 3, 0xFF0000FF, -1);
            if (cut == 0) p.positions = Arrays.copyOf(p.positions, 5);
            if (cut == 1) p.colours = Arrays.copyOf(p.colours, 1);
            if (cut == 2) p.sizes = Arrays.copyOf(p.sizes, 1);
            if (cut == 3) p.ids = Arrays.copyOf(p.ids, 1);
            context.n(canvas);
            context.pa(8, 8, 16, 16);
            draw(p, Integer.MAX_VALUE);
            expectSquares(first);
        }
        context.n(canvas);
        context.pa(8, 8, 16, 16);
        draw(two, 0);
        draw(two, -5);
        state.J(state.nativeid, 0, null, two.colours, two.sizes, two.ids, 2);
        state.J(state.nativeid, 0, two.positions, null, two.sizes, two.ids, 2);
        state.J(state.nativeid, 0, two.positions, two.colours, null, two.ids, 2);
        state.J(state.nativeid, 0, two.positions, two.colours, two.sizes, null, 2);
        state.J(state.nativeid, 0, null, null, null, null, 2);
        expectSquares();
        draw(two, 2);
        expectSquares(first, both);
    }

    @Test
    void aZeroHandleRaisesNullPointerException() {
        points p = new points().add(6, 6, 3, -1, -1);
        assertThrows(NullPointerException.class, () -> state.J(0, 0, p.positions, p.colours, p.sizes, p.ids, 1));
    }

    @Test
    void aStateWithoutItsContextOrNoContextRaisesIllegalStateException() {
        points p = new points().add(6, 6, 3, -1, -1);
        Executable draw = () -> draw(p, 1);
        context.n(null);
        context.o(0);
        assertThrows(IllegalStateException.class, draw, "no current context");
        ia other = new ia();
        other.q(null, 0, 0);
        other.n(canvas);
        assertThrows(IllegalStateException.class, draw, "the state's context was destroyed");
        other.n(null);
        other.o(0);
    }
}
