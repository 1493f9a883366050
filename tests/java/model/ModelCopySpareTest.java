import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.Test;
import testhooks.ModelHooks;

/**
 * j.ua through a spare with more vertices than the source. The spare keeps
 * its own counts, so every block it ends up with holds them all: moving the
 * spare afterwards leaves the model placed behind that block as it was. A
 * spare of another pool keeps its own arrays, and outlives the source's pool.
 */
class ModelCopySpareTest extends ModelPoolFixture {
    static final int FM_CHANGE_Y = 0x2, SPARE_VERTICES = 40, SOURCE_VERTICES = 4;

    /** n vertices (i, i % 3, 0), a face on each run of three. */
    static j line(fa pool, int n) {
        int[] xyz = new int[3 * n], corners = new int[3 * (n - 2)];
        for (int i = 0; i < n; i++) {
            xyz[3 * i] = i;
            xyz[3 * i + 1] = i % 3;
        }
        for (int f = 0; f < n - 2; f++) {
            corners[3 * f] = f;
            corners[3 * f + 1] = f + 1;
            corners[3 * f + 2] = f + 2;
        }
        return new ModelArrays().vertices(xyz).faces(100, corners).build(pool);
    }

    static j empty() {
        j model = new j();
        model.k(0);
        return model;
    }

    /** The model's positions are line's, lifted by dy. */
    static void assertLine(j model, int n, int dy) {
        float[] p = ModelHooks.positions(model.nativeid);
        assertEquals(3 * n, p.length);
        for (int i = 0; i < n; i++)
            assertArrayEquals(new float[] {i, i % 3 + dy, 0}, new float[] {p[3 * i], p[3 * i + 1], p[3 * i + 2]},
                    "vertex " + i);
    }

    @Test
    void aSpareSharingTheSourcesBlockTakesOneForAllItsVertices() {
        j spare = line(pool, SPARE_VERTICES), source = line(pool, SOURCE_VERTICES);
        j via = empty(), target = empty();
        // via takes the spare's 40-vertex block; copying from via, the spare must let it go.
        source.ua(via, spare, FM_CHANGE_Y, false, false);
        via.ua(target, spare, FM_CHANGE_Y, false, false);
        j behind = line(pool, SPARE_VERTICES);
        float[] behindBefore = ModelHooks.positions(behind.nativeid);

        spare.K(0, 3, 0);
        assertArrayEquals(behindBefore, ModelHooks.positions(behind.nativeid), "the model behind kept its vertices");
        // The spare's block holds the copy's vertices, then zeros, all moved.
        float[] p = ModelHooks.positions(spare.nativeid);
        for (int i = 0; i < SPARE_VERTICES; i++)
            assertArrayEquals(i < SOURCE_VERTICES ? new float[] {i, i % 3 + 3, 0} : new float[] {0, 3, 0},
                    new float[] {p[3 * i], p[3 * i + 1], p[3 * i + 2]}, "vertex " + i);
        assertLine(target, SOURCE_VERTICES, 3);
        for (j m : new j[] {spare, target, via, behind})
            assertEquals(1, ModelHooks.ints(m.nativeid)[7], "arrays cover the counts");
        for (j m : new j[] {spare, source, via, target, behind}) m.o(0);
        assertEquals(0, ModelHooks.blocks(pool.nativeid));
    }

    @Test
    void aSpareOfAnotherPoolOutlivesTheSourcesPool() {
        fa other = new fa();
        other.U(0, 1 << 16);
        j spare = line(other, SPARE_VERTICES), source = line(pool, SOURCE_VERTICES), target = empty();
        source.ua(target, spare, FM_CHANGE_Y, false, false);
        assertEquals(1, ModelHooks.ints(spare.nativeid)[7], "the spare holds only blocks of its own pool");
        assertLine(target, SOURCE_VERTICES, 0);

        pool.a();
        assertThrows(IllegalStateException.class, () -> target.K(0, 3, 0), "the target follows the source's pool");
        spare.K(0, 3, 0);
        assertLine(spare, SPARE_VERTICES, 3);
        assertEquals(SPARE_VERTICES - 1, spare.RA());
        for (j m : new j[] {spare, source, target}) m.o(0);
        assertEquals(0, ModelHooks.blocks(other.nativeid));
        other.o(0);
    }
}
