import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import testhooks.SpanMaskHooks;

/** Span masks built and destroyed through ua.R and ua.o on a real memory pool. */
class SpanMaskTest {
    ia context;
    fa pool;

    @BeforeEach
    void makeContextAndPool() {
        context = new ia();
        context.q(null, 0, 0);
        pool = new fa();
        pool.U(0, 4096);
    }

    @AfterEach
    void destroy() {
        if (pool.nativeid != 0) pool.o(0);
        if (context.nativeid != 0) context.o(0);
    }

    @Test
    void buildsTheRowsOfTheExample() {
        ua mask = new ua();
        mask.R(0, pool, 6, 2, new int[] {2, 0}, new int[] {3, 5});
        assertNotEquals(0, mask.nativeid);
        assertArrayEquals(new int[] {6, 2}, SpanMaskHooks.size(mask.nativeid));
        assertArrayEquals(new long[] {12, 15, 10, 15}, SpanMaskHooks.spans(mask.nativeid, 10, true));
        mask.o(0);
    }

    @Test
    void rowsStopAtTheShorterArrayAndNullArraysGiveNone() {
        ua mask = new ua();
        mask.R(0, pool, 1, 4, new int[] {0, 1, 2}, new int[] {1, 1});
        assertArrayEquals(new long[] {0, 1, 1, 2}, SpanMaskHooks.spans(mask.nativeid, 0, true));
        assertArrayEquals(new long[] {0, 1, 1, 2}, SpanMaskHooks.spans(mask.nativeid, 0, false));
        mask.o(0);
        mask.R(0, pool, 1, 4, null, null);
        assertEquals(0, SpanMaskHooks.spans(mask.nativeid, 0, true).length);
        mask.o(0);
    }

    @Test
    void destroyingTwiceDestroysOnce() {
        int baseline = context.XA();
        ua mask = new ua();
        mask.R(0, pool, 2, 2, new int[] {0, 0}, new int[] {2, 2});
        assertTrue(context.XA() > baseline);
        mask.o(0);
        assertEquals(0, mask.nativeid);
        assertEquals(baseline, context.XA());
        mask.o(0);
        assertEquals(0, mask.nativeid);
        assertEquals(baseline, context.XA());
    }

    @Test
    void aMissingPoolRaisesNullPointerException() {
        ua mask = new ua();
        assertThrows(NullPointerException.class, () -> mask.R(0, null, 1, 1, new int[] {0}, new int[] {1}));
        fa gone = new fa();
        assertThrows(NullPointerException.class, () -> mask.R(0, gone, 1, 1, new int[] {0}, new int[] {1}));
        assertEquals(0, mask.nativeid);
    }

    @Test
    void aFailedBuildLeavesTheMaskAndTheByteCountAsTheyWere() {
        fa tiny = new fa();
        tiny.U(0, 64);
        ua mask = new ua();
        mask.R(0, tiny, 1, 8, new int[8], new int[8]);  // fills the pool
        long built = mask.nativeid;
        int baseline = context.XA();
        context.onPoolFull = () -> { throw new OutOfMemoryError("no room"); };
        OutOfMemoryError e = assertThrows(OutOfMemoryError.class, () -> mask.R(0, tiny, 1, 8, new int[8], new int[8]));
        assertEquals("no room", e.getMessage());
        assertEquals(built, mask.nativeid);
        assertEquals(baseline, context.XA());
        assertArrayEquals(new long[] {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                SpanMaskHooks.spans(mask.nativeid, 0, true), "the old mask is untouched");
        context.onPoolFull = null;
        mask.o(0);
        tiny.o(0);
    }

    @Test
    void aSecondBuildReplacesTheFirstWithoutLeaking() {
        ua mask = new ua();
        int baseline = context.XA();
        mask.R(0, pool, 1, 3, new int[] {1, 2, 3}, new int[] {1, 1, 1});
        int one = context.XA();
        mask.R(0, pool, 1, 3, new int[] {4, 5, 6}, new int[] {1, 1, 1});
        assertEquals(one, context.XA());
        assertArrayEquals(new long[] {4, 5, 5, 6, 6, 7}, SpanMaskHooks.spans(mask.nativeid, 0, true));
        mask.o(0);
        assertEquals(baseline, context.XA());
    }

    @Test
    void aRebuildSurvivesThePoolCallbackDestroyingTheOldMask() {
        fa tiny = new fa();
        tiny.U(0, 64);
        ua mask = new ua();
        mask.R(0, tiny, 1, 8, new int[8], new int[8]);
        int baseline = context.XA();
        context.onPoolFull = () -> mask.o(0);
        mask.R(0, tiny, 1, 2, new int[] {3, 4}, new int[] {1, 1});
        assertEquals(1, context.poolFullCalls);
        assertNotEquals(0, mask.nativeid);
        assertArrayEquals(new long[] {3, 4, 4, 5}, SpanMaskHooks.spans(mask.nativeid, 0, true));
        assertTrue(context.XA() < baseline, "the old mask was freed once, by the callback");
        context.onPoolFull = null;
        mask.o(0);
        tiny.o(0);
    }
}
