import static org.junit.jupiter.api.Assertions.*;

import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.Test;
import testhooks.ModelHooks;

/** The natives of j that edit and query a built model, and their bad-input rows. */
class ModelInterfaceTest extends ModelPoolFixture {
    static final int FM_CHANGE_X = 0x1, FM_CHANGE_Y = 0x2, FM_CHANGE_Z = 0x4, FM_ANIMATE_VERTICES = 0x20;

    /** Three vertices (0,0,0), (50,0,0), (0,50,0); one face. */
    j built(int mask) {
        ModelBuildTest.Mesh mesh = ModelBuildTest.Mesh.withTextures((short) -1);
        mesh.mask = mask;
        mesh.vertexLabels = new int[] {0, 0, 1};
        j model = new j();
        mesh.build(model, pool);
        return model;
    }

    int[] bounds(j model) {
        return new int[] {model.MA(), model.ra(), model.LA(), model.RA(), model.pa(), model.N(), model.da(), model.D()};
    }

    @Test
    void everyLookupOnADestroyedModelRaisesAndChangesNothing() {
        j model = built(0);
        j other = built(0);
        model.o(0);
        List<Consumer<j>> natives = natives(other);
        for (int i = 0; i < natives.size(); i++) {
            Consumer<j> call = natives.get(i);
            assertThrows(NullPointerException.class, () -> call.accept(model), "native " + i);
        }
        assertEquals(0, model.nativeid);
        assertThrows(NullPointerException.class, () -> other.ua(null, other, 0, false, false));
        assertThrows(NullPointerException.class, () -> other.ua(other, model, 0, false, false));
        assertEquals(1, ModelHooks.ints(other.nativeid)[7]);
        other.o(0);
    }

    static List<Consumer<j>> natives(j other) {
        return List.of(
            (Consumer<j>) m -> m.ua(other, other, 0, false, false), (Consumer<j>) j::va,
            (Consumer<j>) m -> m.G(0), (Consumer<j>) j::TA, (Consumer<j>) j::QA, (Consumer<j>) m -> m.O(1),
            (Consumer<j>) m -> m.EA(1), (Consumer<j>) m -> m.UA(1), (Consumer<j>) m -> m.t(1),
            (Consumer<j>) m -> m.fa(1), (Consumer<j>) m -> m.IA(1), (Consumer<j>) m -> m.K(0, 0, 0),
            (Consumer<j>) j::S, (Consumer<j>) m -> m.v(128, 128, 128), (Consumer<j>) m -> m.q(1, 2),
            (Consumer<j>) m -> m.DA(1, 2), (Consumer<j>) j::MA, (Consumer<j>) j::ra, (Consumer<j>) j::LA,
            (Consumer<j>) j::RA, (Consumer<j>) j::pa, (Consumer<j>) j::N, (Consumer<j>) j::da, (Consumer<j>) j::D,
            (Consumer<j>) m -> m.W(1), (Consumer<j>) m -> m.C(1), (Consumer<j>) j::BA, (Consumer<j>) j::ga,
            (Consumer<j>) j::XA, (Consumer<j>) j::m, (Consumer<j>) m -> m.FA(null));
    }

    @Test
    void functionMaskOnlyNarrows() {
        j model = built(FM_CHANGE_X | FM_CHANGE_Y);
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> model.G(FM_CHANGE_Z));
        assertEquals("Can't re-enable previously disabled functions", e.getMessage());
        assertEquals(FM_CHANGE_X | FM_CHANGE_Y, model.va());
        model.G(FM_CHANGE_X);
        assertEquals(FM_CHANGE_X, model.va());
        model.o(0);
    }

    @Test
    void editsWithoutTheirBitsRaiseAndChangeNothing() {
        j model = built(FM_CHANGE_X);
        int[] before = bounds(model);
        Runnable[] edits = {
            () -> model.O(4096), () -> model.EA(4096), () -> model.UA(4096), () -> model.t(4096),
            () -> model.fa(4096), () -> model.IA(4096), () -> model.K(0, 5, 0), () -> model.S(),
            () -> model.v(128, 64, 128), () -> model.q(1, 2), () -> model.DA(1, 2),
        };
        for (Runnable edit : edits) {
            assertThrows(IllegalStateException.class, edit::run);
            model.TA();  // marks the bounds stale: they are computed afresh
            assertArrayEquals(before, bounds(model));
        }
        model.K(7, 0, 0);
        model.TA();
        assertEquals(57, model.RA());
        model.o(0);
    }

    @Test
    void boundsAreComputedWhenStaleOnly() {
        j model = built(FM_CHANGE_X | FM_CHANGE_Y | FM_CHANGE_Z);
        assertArrayEquals(new int[] {50, 50, 0, 50, 0, 50, 0, 0}, bounds(model));
        model.K(0, -10, 0);  // translation leaves the bounds marked valid
        assertEquals(0, model.pa());
        model.v(256, 128, 128);  // scaling marks them stale
        assertEquals(100, model.RA());
        assertEquals(-10, model.pa());
        j empty = new j();
        empty.k(0);
        assertArrayEquals(new int[] {0, 0, 32767, -32768, 32767, -32768, 32767, -32768}, bounds(empty));
        empty.o(0);
        model.o(0);
    }

    @Test
    void fieldsAndQueries() {
        j model = built(FM_ANIMATE_VERTICES);
        model.W(77);
        model.C(-5);
        assertEquals(77, model.BA());
        assertEquals(-5, model.ga());
        assertFalse(model.XA());
        assertFalse(model.m());
        assertNull(model.FA(new float[3]));
        assertNull(model.FA(null));
        assertTrue(model.QA(), "built with vertex labels");

        ModelBuildTest.Mesh mesh = ModelBuildTest.Mesh.withTextures((short) -1);
        mesh.alphas = new byte[1];  // all zero, still translucent
        j plain = new j();
        mesh.build(plain, pool);
        assertTrue(plain.XA());
        assertFalse(plain.QA(), "no vertex labels");
        plain.o(0);
        model.o(0);
    }

    @Test
    void copiesShareAndNarrow() {
        j source = built(FM_CHANGE_X | FM_CHANGE_Y);
        j target = new j();
        target.k(0);
        source.ua(target, target, FM_CHANGE_Y, true, false);
        assertEquals(FM_CHANGE_Y, target.va());
        target.K(0, 9, 0);
        target.TA();
        source.TA();
        assertEquals(59, target.N());
        assertEquals(50, source.N(), "the copy's positions are its own");
        assertThrows(IllegalArgumentException.class, () -> target.ua(source, source, FM_CHANGE_X, false, false));
        assertEquals(FM_CHANGE_X | FM_CHANGE_Y, source.va());
        source.o(0);
        assertEquals(59, target.N(), "shared arrays outlive the source");
        target.o(0);
        assertEquals(0, ModelHooks.blocks(pool.nativeid));
    }
}
