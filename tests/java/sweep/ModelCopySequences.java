import static org.junit.jupiter.api.Assertions.*;

import java.util.Arrays;

/**
 * Model copies (j.ua) cut short: the pool's request for room (ia.l) throws
 * while the copy allocates, with the target its own spare or another model
 * the spare. The exception reaches Java; the target is left as it was or
 * empty, never holding the source's counts over its own smaller arrays.
 */
public final class ModelCopySequences extends SweepSequences {
    static final int SOURCE_VERTICES = 20000;

    @Override
    protected void sequences() {
        sequence("growthThrowsIntoItsOwnSpare", () -> growthThrowsDuringTheCopy(false));
        sequence("growthThrowsIntoAnotherSpare", () -> growthThrowsDuringTheCopy(true));
    }

    static void growthThrowsDuringTheCopy(boolean anotherSpare) {
        Libraries.rastel();
        ia context = new ia();
        context.q(null, 0, 0);
        fa pool = new fa();
        pool.U(0, 1024);
        // The source's positions fill the arena; the small models come after
        // them, near its end, so that the copy must ask for room.
        j source = model(pool, SOURCE_VERTICES, 1000);
        j target = model(pool, 3, -1000), spare = anotherSpare ? model(pool, 3, -2000) : target;
        int[] sourceBounds = bounds(source), targetBounds = bounds(target);
        j empty = new j();
        empty.k(0);
        int[] emptyBounds = bounds(empty);

        int asked = context.poolFullCalls;
        RuntimeException noRoom = new RuntimeException("no room");
        context.onPoolFull = () -> {
            throw noRoom;
        };
        RuntimeException thrown = assertThrows(RuntimeException.class, () -> source.ua(target, spare, -1, false, false));
        assertSame(noRoom, thrown, "the callback's exception reaches Java");
        assertEquals(asked + 1, context.poolFullCalls, "the copy asked for room once");
        int[] after = bounds(target);
        assertTrue(Arrays.equals(after, targetBounds) || Arrays.equals(after, emptyBounds),
                "the target is as it was or empty, not " + Arrays.toString(after));
        target.K(1, 2, 3);  // walks every vertex the target counts
        spare.K(1, 2, 3);
        assertArrayEquals(sourceBounds, bounds(source));

        // Room again: the same copy goes through.
        context.onPoolFull = null;
        source.ua(target, spare, -1, false, false);
        assertArrayEquals(sourceBounds, bounds(target));

        for (j m : new j[] {empty, spare, target, source}) if (m.nativeid != 0) m.o(0);
        pool.o(0);
        context.o(0);
    }

    /** n vertices in a row along x from (at, 0, 0), one face on the first three. */
    static j model(fa pool, int n, int at) {
        int[] x = new int[n], y = new int[n], z = new int[n];
        for (int i = 0; i < n; i++) {
            x[i] = at + i;
            y[i] = i % 3;
        }
        j model = new j();
        model.ZA(0, pool, n, 3, x, y, z, null, null, 1, new short[] {0}, new short[] {1}, new short[] {2}, null,
                null, null, null, new short[] {100}, null, null, (byte) 0, null, 0, null, null, null, null, null,
                null, null, null, null, null, null, null, null, 0, 0, -1, 0, 128, 768, null);
        return model;
    }

    /** Every bounds query, which also makes the model keep its bounds. */
    static int[] bounds(j m) {
        return new int[] {m.MA(), m.ra(), m.LA(), m.RA(), m.pa(), m.N(), m.da(), m.D()};
    }
}
