import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * The render state's model natives (sa.fa, sa.h, sa.L, sa.ia) refuse zero
 * handles, null and short arrays before anything is pinned, drawn or written.
 */
class ModelNativesBadInputTest extends BoundCanvasTest {
    static final int W = 32, H = 32;
    static final float[] IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    sa state;
    j model;

    ModelNativesBadInputTest() {
        super(W, H);
    }

    @BeforeEach
    void create() {
        state = new sa();
        state.S(0, 0, 0, 0, 0);
        model = new j();
        model.k(0);
    }

    @AfterEach
    void destroy() {
        model.o(0);
        state.ua(state.nativeid, 0);
    }

    @Test
    void drawRefusesBadArguments() {
        long s = state.nativeid, m = model.nativeid;
        assertThrows(NullPointerException.class, () -> sa.fa(0, m, IDENTITY, null, 0));
        assertThrows(NullPointerException.class, () -> sa.fa(s, 0, IDENTITY, null, 0));
        assertThrows(NullPointerException.class, () -> sa.fa(s, m, null, new int[6], 0));
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> sa.fa(s, m, new float[15], null, 0));
        int[] shortextent = {7, 7, 7, 7, 7};
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> sa.fa(s, m, IDENTITY, shortextent, 0));
        assertArrayEquals(new int[] {7, 7, 7, 7, 7}, shortextent);
        // An empty model draws nothing and leaves the extent alone.
        int[] extent = {7, 7, 7, 7, 7, 7};
        sa.fa(s, m, IDENTITY, extent, 0);
        assertArrayEquals(new int[] {7, 7, 7, 7, 7, 7}, extent);
        // A destroyed model's handle is 0.
        model.o(0);
        assertThrows(NullPointerException.class, () -> sa.fa(s, model.nativeid, IDENTITY, null, 0));
    }

    @Test
    void pickRefusesBadArguments() {
        long s = state.nativeid, m = model.nativeid;
        assertThrows(NullPointerException.class, () -> sa.h(0, m, 1, 1, IDENTITY, false));
        assertThrows(NullPointerException.class, () -> sa.h(s, 0, 1, 1, IDENTITY, false));
        assertThrows(NullPointerException.class, () -> sa.h(s, m, 1, 1, null, false));
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> sa.h(s, m, 1, 1, new float[3], true));
        assertFalse(sa.h(s, m, 1, 1, IDENTITY, true));  // no faces
    }

    @Test
    void transformedTrianglesRefuseBadArguments() {
        long m = model.nativeid;
        assertThrows(NullPointerException.class, () -> sa.L(0, 0, new int[3], IDENTITY));
        assertThrows(NullPointerException.class, () -> sa.L(0, m, null, IDENTITY));
        assertThrows(NullPointerException.class, () -> sa.L(0, m, new int[3], null));
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> sa.L(0, m, new int[3], new float[15]));
        // An empty list needs no room; the render state is not read.
        sa.L(0, m, new int[0], IDENTITY);
    }

    @Test
    void lightSharingRefusesZeroHandlesInOrder() {
        long s = state.nativeid, m = model.nativeid;
        assertThrows(NullPointerException.class, () -> sa.ia(0, 0, 0, 0, 0, 0, 0));
        assertThrows(NullPointerException.class, () -> sa.ia(s, 0, m, 0, 0, 0, 0));
        assertThrows(NullPointerException.class, () -> sa.ia(s, m, 0, 0, 0, 0, 0));
        IllegalStateException e = assertThrows(IllegalStateException.class, () -> sa.ia(s, m, m, 0, 0, 0, 0));
        assertEquals("Can't sharelight if functionmask does not contain FM_SHARELIGHT", e.getMessage());
    }
}
