import static org.junit.jupiter.api.Assertions.*;

import java.util.Arrays;
import org.junit.jupiter.api.Test;

/**
 * The render state's model queries on models built by j.ZA: picking (sa.h),
 * transformed triangles (sa.L) and light sharing (sa.ia), their results
 * reaching Java.
 */
class ModelQueriesTest extends ModelDrawTarget {
    static final int FM_SHARELIGHT = 0x10000;

    /** One face on screen at (22, 22), (22, 42), (42, 22). */
    static ModelArrays triangle() {
        return new ModelArrays().vertices(-10, -10, 0, -10, 10, 0, 10, -10, 0).faces(100, 0, 1, 2);
    }

    /**
     * The triangle, smooth, and its back face, flat (never drawn): with a
     * flat face the model has face normals, and the sun lights its corners.
     */
    static ModelArrays litTriangle() {
        ModelArrays arrays = new ModelArrays().vertices(-10, -10, 0, -10, 10, 0, 10, -10, 0)
                .faces(100, 0, 1, 2, 0, 2, 1);
        arrays.types = new byte[] {0, 1};
        return arrays;
    }

    static float[] translation(float x, float y, float z) {
        return new float[] {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    }

    @Test
    void pickFindsTheBoxAndTheFaceRectangles() {
        j model = triangle().build(pool);
        try {
            long s = state.nativeid, m = model.nativeid;
            assertTrue(sa.h(s, m, 32, 32, IDENTITY, false));
            // Outside the triangle but inside its rectangle.
            assertTrue(sa.h(s, m, 40, 40, IDENTITY, false));
            // The box edge is not inside; beyond it nothing is.
            assertFalse(sa.h(s, m, 22, 30, IDENTITY, false));
            assertFalse(sa.h(s, m, 50, 30, IDENTITY, false));
            assertTrue(sa.h(s, m, 32, 32, IDENTITY, true));
            // The matrix moves the model 100 to the right.
            assertFalse(sa.h(s, m, 32, 32, translation(100, 0, 0), false));
            assertTrue(sa.h(s, m, 132, 32, translation(100, 0, 0), false));
        } finally {
            model.o(0);
        }
    }

    @Test
    void transformedTrianglesReachJava() {
        ModelArrays arrays = triangle();
        arrays.triangles = new int[] {0, 1, 2, 2};
        arrays.triangleCount = 1;
        arrays.extraCount = 1;
        j model = arrays.build(pool);
        try {
            // Through the matrix alone, truncated toward zero.
            int[] out = new int[14];
            Arrays.fill(out, 7);
            sa.L(0, model.nativeid, out, translation(0.5f, 100, -3.5f));
            assertArrayEquals(new int[] {-9, 90, -3, -9, 110, -3, 10, 90, -3, 10, 90, -3, 7, 7}, out);
            // A quarter turn about z: (x, y) becomes (-y, x).
            float[] turn = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            int[] turned = new int[12];
            sa.L(0, model.nativeid, turned, turn);
            assertArrayEquals(new int[] {10, -10, 0, -10, -10, 0, 10, 10, 0, 10, 10, 0}, turned);
            // One int short: refused, nothing written.
            int[] shortOut = new int[11];
            Arrays.fill(shortOut, 7);
            assertThrows(ArrayIndexOutOfBoundsException.class,
                    () -> sa.L(0, model.nativeid, shortOut, IDENTITY));
            int[] sevens = new int[11];
            Arrays.fill(sevens, 7);
            assertArrayEquals(sevens, shortOut);
        } finally {
            model.o(0);
        }
    }

    @Test
    void lightSharingChecksInOrderAndSharesTheSeam() {
        // b stands on the triangle's left edge, at right angles to it: its
        // corners 0 and 2 are the triangle's corners 0 and 1.
        ModelArrays withoutBit = triangle();
        withoutBit.mask = ~FM_SHARELIGHT;
        j a = triangle().build(pool);
        j lit = litTriangle().build(pool), alone = litTriangle().build(pool), twin = litTriangle().build(pool);
        j b = new ModelArrays().vertices(-10, -10, 0, -10, -10, 20, -10, 10, 0).faces(100, 0, 1, 2).build(pool);
        j plain = withoutBit.build(pool);
        try {
            long s = state.nativeid;
            assertThrows(NullPointerException.class, () -> sa.ia(0, a.nativeid, b.nativeid, 0, 0, 0, 0));
            assertThrows(NullPointerException.class, () -> sa.ia(s, 0, b.nativeid, 0, 0, 0, 0));
            assertThrows(NullPointerException.class, () -> sa.ia(s, a.nativeid, 0, 0, 0, 0, 0));
            String message = "Can't sharelight if functionmask does not contain FM_SHARELIGHT";
            assertEquals(message, assertThrows(IllegalStateException.class,
                    () -> sa.ia(s, plain.nativeid, b.nativeid, 0, 0, 0, 0)).getMessage());
            assertEquals(message, assertThrows(IllegalStateException.class,
                    () -> sa.ia(s, a.nativeid, plain.nativeid, 0, 0, 0, 0)).getMessage());

            // Lit by a sun from the side, which the triangle's own normals do
            // not face: one that shares b's normals at the seam draws
            // differently from its twins.
            context.FA(0xFFFFFF, 0.7f, 1.2f, 1, 0, 0);
            sa.ia(s, lit.nativeid, b.nativeid, 0, 0, 0, 0);
            assertFalse(Arrays.equals(drawn(alone), drawn(lit)));
            assertArrayEquals(drawn(alone), drawn(twin));
            // Bounds left valid but stale by a translation are recomputed.
            assertEquals(-10, b.LA());
            b.K(5, 0, 0);
            assertEquals(-10, b.LA());
            sa.ia(s, a.nativeid, b.nativeid, 20, 0, 0, 0);
            assertEquals(-5, b.LA());
        } finally {
            for (j m : new j[] {a, b, plain, lit, alone, twin}) m.o(0);
        }
    }
}
