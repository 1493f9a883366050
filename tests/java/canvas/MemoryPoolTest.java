import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import testhooks.MemoryHooks;

/** Memory pools through their natives, with the render context's ia.l()V callback. */
class MemoryPoolTest {
    ia context;

    @BeforeEach
    void makeContext() {
        context = new ia();
        context.q(null, 0, 0);
    }

    @AfterEach
    void destroyContext() {
        MemoryHooks.starve(false);
        if (context.nativeid != 0) context.o(0);
    }

    static fa newPool(int capacity) {
        fa pool = new fa();
        pool.U(0, capacity);
        assertNotEquals(0, pool.nativeid);
        return pool;
    }

    @Test
    void fullPoolAsksTheContextWhoseReleaseLetsTheAllocationSucceed() {
        fa pool = newPool(1000);
        long model = MemoryHooks.allocate(pool, 600);
        long other = MemoryHooks.allocate(pool, 300);
        context.onPoolFull = () -> MemoryHooks.free(model);
        long placed = MemoryHooks.allocate(pool, 500);
        assertEquals(1, context.poolFullCalls);
        assertTrue(MemoryHooks.intact(placed));
        assertTrue(MemoryHooks.intact(other), "moved down by compaction with its bytes");
        assertTrue(MemoryHooks.poolValid(pool));
        MemoryHooks.free(other);
        MemoryHooks.free(placed);
        pool.o(0);
    }

    @Test
    void poolThatCannotBeSatisfiedRaisesItsMessage() {
        fa pool = newPool(1000);
        long used = MemoryHooks.allocate(pool, 900);
        MemoryHooks.starve(true);
        OutOfMemoryError e = assertThrows(OutOfMemoryError.class, () -> MemoryHooks.allocate(pool, 500));
        assertEquals("native(MPR: 1)", e.getMessage(), "1100 bytes in units of 1024");
        assertEquals(1, context.poolFullCalls);
        assertEquals(1000, MemoryHooks.capacity(pool));
        assertTrue(MemoryHooks.intact(used));
        MemoryHooks.free(used);
        pool.o(0);
    }

    @Test
    void javaExceptionFromTheCallbackReachesTheCallerAndNothingIsPlaced() {
        fa pool = newPool(1000);
        long used = MemoryHooks.allocate(pool, 900);
        context.onPoolFull = () -> { throw new IllegalStateException("no room for you"); };
        IllegalStateException e = assertThrows(IllegalStateException.class, () -> MemoryHooks.allocate(pool, 500));
        assertEquals("no room for you", e.getMessage());
        assertEquals(1000, MemoryHooks.capacity(pool), "no growth once Java failed");
        assertTrue(MemoryHooks.poolValid(pool));
        MemoryHooks.free(used);
        pool.o(0);
    }

    @Test
    void poolCannotBeDestroyedFromItsOwnCallback() {
        fa pool = newPool(1000);
        long used = MemoryHooks.allocate(pool, 900);
        long id = pool.nativeid;
        context.onPoolFull = () -> pool.o(0);
        assertThrows(IllegalStateException.class, () -> MemoryHooks.allocate(pool, 500));
        assertEquals(id, pool.nativeid);
        assertTrue(MemoryHooks.intact(used));
        MemoryHooks.free(used);
        pool.o(0);
    }

    @Test
    void poolOutlivingItsContextGrowsWithoutAsking() {
        fa pool = newPool(1000);
        context.o(0);
        long a = MemoryHooks.allocate(pool, 900);
        long b = MemoryHooks.allocate(pool, 500);
        assertEquals(0, context.poolFullCalls);
        assertTrue(MemoryHooks.intact(a) && MemoryHooks.intact(b));
        MemoryHooks.free(a);
        MemoryHooks.free(b);
        pool.o(0);
    }

    @Test
    void destroyingOrReleasingEmptiesLiveBlocksWhichAreFreedLater() {
        for (boolean destroy : new boolean[] {true, false}) {
            fa pool = newPool(4096);
            long held = MemoryHooks.allocate(pool, 64);
            long address = pool.nativeid;
            if (destroy) pool.o(0); else pool.a();
            assertEquals(0, pool.nativeid);
            assertEquals(0, MemoryHooks.length(held));
            assertTrue(MemoryHooks.dataIsNull(held));
            MemoryHooks.free(held);
            if (destroy) pool.o(0); else pool.a();  // a second call only clears the field again
            assertEquals(0, pool.nativeid);
            if (!destroy) {
                IllegalStateException e = assertThrows(IllegalStateException.class,
                        () -> MemoryHooks.allocateFrom(address, 8));
                assertEquals("memory pool was released", e.getMessage());
            }
        }
    }

    @Test
    void badCapacitiesAndSecondCreationsAreRejected() {
        for (int capacity : new int[] {-1, Integer.MIN_VALUE, 0, 9}) {
            fa pool = new fa();
            assertThrows(IllegalArgumentException.class, () -> pool.U(0, capacity), "capacity " + capacity);
            assertEquals(0, pool.nativeid);
        }
        fa pool = newPool(10);
        long id = pool.nativeid;
        assertThrows(IllegalStateException.class, () -> pool.U(0, 100));
        assertEquals(id, pool.nativeid);
        pool.oa();
        assertEquals(id, pool.nativeid);
        pool.o(0);
    }

    @Test
    void poolMadeWithoutAContextWorks() {
        context.o(0);  // no context is current now
        fa pool = newPool(100);
        long a = MemoryHooks.allocate(pool, 90);
        long b = MemoryHooks.allocate(pool, 90);
        assertTrue(MemoryHooks.intact(a) && MemoryHooks.intact(b));
        MemoryHooks.free(a);
        MemoryHooks.free(b);
        pool.o(0);
    }

    @Test
    void javaArraysAreCopiedIntoBlocks() {
        fa pool = newPool(4096);
        long none = MemoryHooks.copyInts(null, pool);
        assertEquals(-1, MemoryHooks.length(none));
        long empty = MemoryHooks.copyInts(new int[0], pool);
        assertEquals(0, MemoryHooks.length(empty));
        long ints = MemoryHooks.copyInts(new int[] {1, 2, 3}, pool);
        assertEquals(12, MemoryHooks.length(ints));
        assertArrayEquals(new int[] {1, 2, 3}, MemoryHooks.elements(ints, 4));
        long shorts = MemoryHooks.copyShorts(new short[] {-1, 2, 32767}, pool);
        assertEquals(6, MemoryHooks.length(shorts));
        assertArrayEquals(new int[] {-1, 2, 32767}, MemoryHooks.elements(shorts, 2));
        assertEquals(-1, MemoryHooks.length(MemoryHooks.copyShorts(null, pool)));
        for (long h : new long[] {none, empty, ints, shorts}) MemoryHooks.free(h);
        assertThrows(NullPointerException.class, () -> MemoryHooks.copyInts(new int[1], null));
        pool.o(0);
    }
}
