import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * j.ta: a j.ZA model conformed to grounds built by na.b, seen through its
 * bounds; a null first ground does nothing, a ground object without a ground
 * and missing function bits raise.
 */
class ModelConformTest {
    ia context;
    fa pool;

    @BeforeEach
    void create() {
        context = new ia();
        context.q(null, 0, 0);
        pool = new fa();
        pool.U(0, 1 << 16);
    }

    @AfterEach
    void destroy() {
        pool.o(0);
        context.o(0);
    }

    /** width x height tiles of 4, every height the given level. */
    na level(int width, int height, int value) {
        int[][] heights = new int[width + 1][height + 1];
        for (int[] row : heights) java.util.Arrays.fill(row, value);
        na ground = new na();
        ground.b(0, pool, width, height, heights, heights, 4, 0, 0);
        return ground;
    }

    static ModelArrays mesh(int mask) {
        ModelArrays arrays = new ModelArrays().vertices(0, 0, 0, 3, -5, 3, 1, -2, 1).faces(100, 0, 1, 2);
        arrays.mask = mask;
        return arrays;
    }

    @Test
    void conformsAndRefusesBadGrounds() {
        na ground = level(3, 3, 30), high = level(20, 20, 7), gone = level(3, 3, 30);
        gone.o(0);
        j model = mesh(-1).build(pool), fixed = mesh(0).build(pool), empty = new j();
        try {
            // Mode 1 at height 10 on ground 30: every vertex up by 20.
            model.ta(1, 0, ground, null, 0, 10, 0);
            assertEquals(15, model.pa());
            assertEquals(20, model.N());
            // A null first ground: nothing, not even the model looked up.
            empty.ta(1, 0, null, ground, 0, 10, 0);
            model.ta(1, 0, null, null, 0, 0, 0);
            assertEquals(15, model.pa());
            assertThrows(NullPointerException.class, () -> empty.ta(1, 0, ground, null, 0, 10, 0));
            assertThrows(NullPointerException.class, () -> model.ta(1, 0, gone, null, 0, 10, 0));
            assertThrows(NullPointerException.class, () -> model.ta(5, 0, ground, gone, 0, 10, 0));
            IllegalStateException e =
                    assertThrows(IllegalStateException.class, () -> fixed.ta(1, 0, ground, null, 0, 10, 0));
            assertEquals("", e.getMessage());
            assertEquals(-5, fixed.pa());
            // Mode 4 hangs the model from the second ground at 7: y + (7 - 0) + 5.
            model.ta(4, 0, ground, high, 0, 0, 0);
            assertEquals(15 + 7 + 5, model.pa());
        } finally {
            model.o(0);
            fixed.o(0);
            ground.o(0);
            high.o(0);
        }
    }
}
