import java.util.ArrayList;
import java.util.List;
import java.util.function.IntBinaryOperator;

/**
 * What the ground natives need, for any test that builds a ground from Java
 * arrays: a current render context with a bound canvas of width x height
 * pixels (cleared to 0) and a texture cache, a memory pool, a render state, a white sun straight
 * down (0, -1, 0) with sunlit 4 and no ambient light, and shadow cells of 16
 * world units. close() destroys every ground it made, then the rest.
 */
public final class GroundScene implements AutoCloseable {
    public final ia context = new ia();
    public final c canvas = new c();
    public final fa pool = new fa();
    public final sa state = new sa();
    public final int width, height;
    private final List<na> grounds = new ArrayList<>();

    public GroundScene(int width, int height) {
        this.width = width;
        this.height = height;
        context.q(new Object(), 0, 0);  // with a texture cache
        canvas.ja(0, null, width, height);
        context.n(canvas);
        context.pa(0, 0, width, height);
        pool.U(0, 1 << 20);
        context.fa(pool);
        state.S(0, 0, 0, 0, 0);
        sun(0xFFFFFF);
        context.ka(0f);
        context.j(16);
    }

    /**
     * Depth range 0..1 and an overhead camera on tile (2, 1) of 128-unit tiles:
     * world x 256..384 across a 64-pixel-wide canvas, world z 256 at the top row
     * down to 128 at the bottom, depth 0.75.
     */
    public void overTile21() {
        context.UA(0f, 1f);
        context.BA(new float[] {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        context.AA(new float[] {1 / 64f, 0, 0, 0, 0, 0, 0, 0, 0, -1 / 64f, 0, 0, -5, 3, 0.5f, 1});
    }

    /** The sun straight down in the given 0xRRGGBB colour. */
    public void sun(int colour) { context.FA(colour, 4f, 0f, 0f, -1f, 0f); }

    /** heights[x][z] = heightAt.applyAsInt(x, z), x in 0..width, z in 0..height. */
    public static int[][] grid(int width, int height, IntBinaryOperator heightAt) {
        int[][] rows = new int[width + 1][height + 1];
        for (int x = 0; x <= width; x++)
            for (int z = 0; z <= height; z++) rows[x][z] = heightAt.applyAsInt(x, z);
        return rows;
    }

    /** A ground of width x height tiles over the heights, normals from the same heights. */
    public na ground(int width, int height, int[][] heights, int tileSize, int flags) {
        return ground(width, height, heights, heights, tileSize, flags);
    }

    /** A ground whose vertex normals come from other heights than its own. */
    public na ground(int width, int height, int[][] heights, int[][] normalHeights, int tileSize, int flags) {
        na ground = new na();
        ground.b(0, pool, width, height, heights, normalHeights, tileSize, 0, flags);
        grounds.add(ground);
        return ground;
    }

    /** A flat ground at height 0. */
    public na flat(int width, int height, int tileSize, int flags) {
        return ground(width, height, grid(width, height, (x, z) -> 0), tileSize, flags);
    }

    /** Hands the context's cache a description of texture id in the HSL colour code. */
    public void describe(int id, int colour) {
        context.la((short) id, colour, 0, 0, 0, 0, false, 0, 0, 0, 0, false, false, false, false, false, 0, false,
                false, 0);
    }

    /** The whole canvas, row by row. */
    public int[] pixels() { return context.Y(0, 0, width, height); }

    /** Every tile of rows x columns visible on the top-down map. */
    public static byte[][] allVisible(int rows, int columns) {
        byte[][] visible = new byte[rows][columns];
        for (byte[] row : visible) java.util.Arrays.fill(row, (byte) 1);
        return visible;
    }

    @Override
    public void close() {
        for (na ground : grounds) ground.o(0);
        state.ua(state.nativeid, 0);
        context.n(null);
        canvas.o(0);
        pool.o(0);
        context.o(0);
    }
}
