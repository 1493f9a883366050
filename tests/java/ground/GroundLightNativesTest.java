import static org.junit.jupiter.api.Assertions.*;

import testhooks.GroundLightHooks;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** The ground's point-light natives na.O, na.i and na.W on grounds of empty tiles (4 x 3 tiles of 128). */
class GroundLightNativesTest {
    na ground;

    @BeforeEach
    void make() {
        ground = new na();
        ground.nativeid = GroundLightHooks.make(4, 3, 128);
    }

    @AfterEach
    void destroy() {
        assertTrue(GroundLightHooks.valid(ground.nativeid));
        GroundLightHooks.destroy(ground.nativeid);
    }

    int[] lights() {
        return GroundLightHooks.lights(ground.nativeid);
    }

    int[] record(int x, int z) {
        return GroundLightHooks.record(ground.nativeid, x, z);
    }

    /**
     * A light at (320, -20, 64), range 164: reach 100, square x 1..3, z -1..1; the row below the
     * grid skips 2 entries, then one entry per tile. Vertices (2, 1) and (3, 1) lie 92.7 away:
     * strength trunc(256 x 2 x (20 / 92.7) x (1 - 0.8592)) = 15; every other vertex is out of reach
     * or on the grid's edge. Swapped x and z would light other tiles.
     */
    @Test
    void addStoresStrengthsAndMasksTileByTile() {
        int[] mask = {0, 0, 11, 12, 13, 14, 15, 16};
        ground.O(7, 320, -20, 64, 164, 0x102030, mask);
        assertArrayEquals(new int[] {7, 0, 0x102030}, lights());
        int[][] lit = {{1, 0, 11}, {2, 0, 12}, {3, 0, 13}, {1, 1, 14}, {2, 1, 15}, {3, 1, 16}};
        for (int[] t : lit) assertEquals(t[2], record(t[0], t[1])[1], "mask of tile " + t[0] + "," + t[1]);
        assertArrayEquals(new int[] {7, 12, 0, 15, 15, 0}, record(2, 0), "corners (2,0) (2,1) (3,1) (3,0)");
        for (int z = 0; z < 3; ++z) assertEquals(0, record(0, z).length);
        for (int x = 0; x < 4; ++x) assertEquals(0, record(x, 2).length);
    }

    @Test
    void intensitiesGoOldestFirstAndFollowRemoval() {
        int[] one = {1};
        for (int id = 1; id <= 3; ++id) ground.O(id, 192, -20, 192, 64, id, one);
        ground.i(new float[] {0.25f, 2.0f, Float.NaN});
        assertArrayEquals(new int[] {1, 64, 1, 2, 256, 2, 3, 0, 3}, lights());
        ground.W(2);
        ground.W(99);
        ground.i(new float[] {0.5f, -1.0f, 1.0f});
        assertArrayEquals(new int[] {1, 128, 1, 3, 0, 3}, lights());
    }

    @Test
    void removalTakesTheLightOutOfItsTiles() {
        int[] mask = {0, 0, 1, 1, 1, 1, 1, 1};
        ground.O(1, 320, -20, 64, 164, 0, mask);
        ground.O(2, 320, -20, 64, 164, 0, mask);
        ground.W(1);
        assertEquals(2, record(2, 1)[0]);
        assertEquals(6, record(2, 1).length);
        ground.W(2);
        assertEquals(0, record(2, 1).length);
        assertEquals(0, lights().length);
    }

    /** Destroyed the way na.o leaves its object: "nativeid" 0. */
    @Test
    void useAfterDestroy() {
        na gone = new na();
        gone.nativeid = GroundLightHooks.make(2, 2, 128);
        GroundLightHooks.destroy(gone.nativeid);
        gone.nativeid = 0;
        assertThrows(NullPointerException.class, () -> gone.O(1, 0, 0, 0, 64, 0, new int[1]));
        assertThrows(NullPointerException.class, () -> gone.i(new float[1]));
        assertThrows(NullPointerException.class, () -> gone.W(1));
    }

    record Row(String name, Executable call, Class<? extends Throwable> raises) {}

    /** Refusals change nothing; an empty square, a null array without lights and an unknown id are no errors. */
    @Test
    void badInput() {
        ground.O(5, 320, -20, 64, 164, 0, new int[8]);
        na unbound = new na();
        List<Row> rows = List.of(
                new Row("O on a ground never made", () -> unbound.O(1, 0, 0, 0, 64, 0, new int[1]), NullPointerException.class),
                new Row("i on a ground never made", () -> unbound.i(new float[1]), NullPointerException.class),
                new Row("W on a ground never made", () -> unbound.W(1), NullPointerException.class),
                new Row("null mask", () -> ground.O(1, 320, -20, 64, 164, 0, null), NullPointerException.class),
                new Row("short mask", () -> ground.O(1, 320, -20, 64, 164, 0, new int[7]),
                        ArrayIndexOutOfBoundsException.class),
                new Row("huge range", () -> ground.O(1, 320, -20, 64, Integer.MAX_VALUE, 0, new int[8]),
                        ArrayIndexOutOfBoundsException.class),
                new Row("null intensities", () -> ground.i(null), NullPointerException.class),
                new Row("short intensities", () -> ground.i(new float[0]), ArrayIndexOutOfBoundsException.class));
        for (Row r : rows) {
            assertThrows(r.raises(), r.call(), r.name());
            assertArrayEquals(new int[] {5, 0, 0}, lights(), r.name());
        }
        ground.W(5);
        ground.i(null);
        ground.W(123);
        ground.O(6, 0, 0, 0, Integer.MIN_VALUE, 0, new int[0]);
        ground.O(7, -1000, 0, -1000, 300, 0, new int[0]);  // a square wholly left of the grid
        assertArrayEquals(new int[] {6, 0, 0, 7, 0, 0}, lights());
        assertTrue(Arrays.stream(new int[] {0, 1, 2, 3}).allMatch(x -> record(x, 0).length == 0));
    }
}
