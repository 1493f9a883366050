import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import testhooks.ViewHooks;

/** The camera and lighting natives of `ia`, through a real context. */
class ViewSettingsTest {
    private ia context;

    @BeforeEach
    void create() {
        context = new ia();
        context.q(null, 0, 0);
    }

    @AfterEach
    void destroy() {
        if (context.nativeid != 0) context.o(0);
    }

    private float[] floats() { return ViewHooks.floats(context.nativeid); }
    private int[] ints() { return ViewHooks.ints(context.nativeid); }

    @Test
    void argumentsArriveInTheirOrder() {
        context.FA(0x00102030, 0.25f, 1.75f, 0f, 4f, 0f);
        context.ka(1.5f);
        context.j(100);
        context.E(1, new int[] {7, 8, 9, 10, 0x445566}, new float[] {0.5f});
        context.va(100, 0x00AABBCC, 50, 0);
        float[] f = floats();
        int[] i = ints();
        assertArrayEquals(new float[] {0f, 1f, 0f, 0.25f, 1.75f, 1.5f}, java.util.Arrays.copyOf(f, 6));
        assertArrayEquals(new int[] {0x10, 0x20, 0x30, 0, 0, 6, 1, 0x445566}, java.util.Arrays.copyOf(i, 8));
        assertEquals(7f, f[9]);
        assertEquals(9f, f[11]);
        assertEquals(12800f, f[12]);
        assertEquals(100f, f[7]);
        assertEquals(-0.02f, f[8], 1e-9f);
        assertEquals(0x00AABBCC, i[8]);
        assertEquals(1, i[10]);
        context.ra();
        assertEquals(0, ints()[10]);
        assertEquals(0, ints()[8]);
    }

    @Test
    void matricesAreCopiedFromJava() {
        float[] view = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1};
        context.BA(view);
        float[] projection = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
        context.AA(projection);
        assertEquals(5f, floats()[13]);
        assertEquals(2f, floats()[14]);
        context.p(0xFF000000, -5, 0);
        assertEquals(0f, floats()[6]);
        context.p(0, 40, 0);
        assertEquals(40f, floats()[6]);
    }

    @Test
    void shortOrMissingArraysAreRejectedBeforeAnythingIsRead() {
        assertThrows(NullPointerException.class, () -> context.BA(null));
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> context.AA(new float[15]));
        assertThrows(ArrayIndexOutOfBoundsException.class,
                () -> context.E(2, new int[9], new float[2]));
        assertThrows(ArrayIndexOutOfBoundsException.class,
                () -> context.E(6, new int[19], new float[4]), "six lights read four: 20 ints are needed");
        assertThrows(NullPointerException.class, () -> context.E(1, null, new float[1]));
        context.E(0, null, null);
        context.E(6, new int[20], new float[4]);
        assertEquals(4, ints()[6]);
    }

    @Test
    void poolIsTakenFromItsJavaObject() {
        fa pool = new fa();
        pool.U(0, 65536);
        context.fa(pool);
        assertEquals(pool.nativeid, ViewHooks.pool(context.nativeid));
        assertThrows(NullPointerException.class, () -> context.fa(null));
        assertEquals(pool.nativeid, ViewHooks.pool(context.nativeid), "unchanged by a null pool");
        // Compared with itself: blocks the memory hooks allocate are counted
        // by their own copy of the pool code, so after their tests this
        // library's sum alone may be anything.
        int before = context.XA();
        ua mask = new ua();
        mask.R(0, pool, 6, 2, new int[] {2, 0}, new int[] {3, 5});
        assertTrue(context.XA() > before, "the mask's block is counted");
        mask.o(0);
        assertEquals(before, context.XA(), "and no longer once freed");
        pool.o(0);
    }

    @Test
    void countersAndInertNatives() {
        assertEquals(0, context.H());
        assertEquals(0, context.H());
        assertEquals(0, context.J());
        context.c(true);
        context.X();
        context.KA(1, 2, 3, 4, 5);
        context.oa(1, 2, 3, 4, 5, 6, 7, 8, 9);
    }

    @Test
    void settingsNeedACurrentContext() {
        context.o(0);
        assertThrows(IllegalStateException.class, () -> context.ka(1f));
        assertThrows(IllegalStateException.class, () -> context.BA(new float[16]));
    }
}
