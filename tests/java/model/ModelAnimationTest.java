import static org.junit.jupiter.api.Assertions.*;

import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.Test;
import testhooks.ModelHooks;

/** The animation natives of j (J, i, YA, the C++ export A) and its shadow native p. */
class ModelAnimationTest extends ModelPoolFixture {
    static final int FM_CHANGE_X = 0x1, FM_ANIMATE_VERTICES = 0x20, FM_ANIMATE_NORMALS = 0x200,
        FM_GETSHADOW = 0x40000;
    static final String NORMALS = "Attempted to animate normals when function mask doesn't contain FM_ANIMATE_NORMALS: ";

    /** Vertices (0,0,0), (50,0,0), (0,50,0) with labels 0, 0, 1 and masks 1, 1, 2; one face. */
    j built(int mask) {
        ModelBuildTest.Mesh mesh = ModelBuildTest.Mesh.withTextures((short) -1);
        mesh.mask = mask | FM_ANIMATE_VERTICES;
        mesh.vertexLabels = new int[] {0, 0, 1};
        mesh.vertexMasks = new short[] {1, 1, 2};
        j model = new j();
        mesh.build(model, pool);
        return model;
    }

    static float[] positions(j model) { return ModelHooks.positions(model.nativeid); }

    @Test
    void labelStepsReachTheirMembers() {
        j model = built(0);
        j.J(model.nativeid, 1, new int[] {1, 7, -1}, 3, 4, 5, 0, false);
        assertArrayEquals(new float[] {0, 0, 0, 50, 0, 0, 3, 54, 5}, positions(model));
        // Mask 2 keeps vertex 2 only; the origin step then centres a scale on it.
        model.i(0, new int[] {0, 1}, 0, 0, 0, false, 2, null);
        model.i(3, new int[] {0, 1}, 256, 256, 256, false, 3, null);
        assertArrayEquals(new float[] {-3, -54, -5, 97, -54, -5, 3, 54, 5}, positions(model));
        // Whole model: translate every vertex.
        model.YA(1, -1, 0, 1);
        assertArrayEquals(new float[] {-4, -54, -4, 96, -54, -4, 2, 54, 6}, positions(model));
        model.o(0);
    }

    @Test
    void nullLabelsStillTakeAStepOverNoLabels() {
        j model = built(0);
        // The origin step over no labels sets the origin to (x, y, z); a
        // whole-model scale by 2 then shows it.
        j.J(model.nativeid, 0, null, 10, 0, 0, 0, false);
        model.YA(3, 256, 128, 128);
        assertArrayEquals(new float[] {-10, 0, 0, 90, 0, 0, -10, 50, 0}, positions(model));
        model.i(0, null, 0, 20, 0, false, 0xFFFF, null);
        model.YA(3, 128, 64, 128);
        assertArrayEquals(new float[] {-10, 10, 0, 90, 10, 0, -10, 35, 0}, positions(model));
        j.J(model.nativeid, 1, new int[0], 5, 5, 5, 0, false);
        assertArrayEquals(new float[] {-10, 10, 0, 90, 10, 0, -10, 35, 0}, positions(model));
        model.o(0);
    }

    @Test
    void normalsWithoutTheirBitRaiseBeforeAnythingTurns() {
        j model = built(0);
        float[] before = positions(model);
        IllegalStateException e = assertThrows(IllegalStateException.class,
            () -> j.J(model.nativeid, 2, new int[] {0}, 0, 4096, 0, 0, true));
        assertEquals(NORMALS, e.getMessage());
        e = assertThrows(IllegalStateException.class, () -> model.i(2, new int[] {0}, 0, 4096, 0, true, 1, null));
        assertEquals(NORMALS, e.getMessage());
        assertArrayEquals(before, positions(model));
        // Without normals the turn goes ahead: (0, 50, 0) about z to (50, 0, 0).
        j.J(model.nativeid, 2, new int[] {1}, 0, 0, 4096, 0, false);
        assertEquals(50, positions(model)[6], 1e-3);
        assertEquals(0, positions(model)[7], 1e-3);
        model.o(0);
    }

    @Test
    void framesAreCheckedBeforeAnythingChanges() {
        j model = built(0);
        float[] before = positions(model);
        assertThrows(ArrayIndexOutOfBoundsException.class,
            () -> model.i(2, new int[] {0}, 0, 0, 100, false, 0xFFFF, new int[13]));
        assertThrows(ArrayIndexOutOfBoundsException.class,
            () -> model.i(1, new int[] {0}, 5, 0, 0, false, 0xFFFF, new int[8]));
        assertArrayEquals(before, positions(model));
        // The identity frame (Q15 ones on the diagonal) carries a translation unchanged.
        int[] identity = {32768, 0, 0, 0, 32768, 0, 0, 0, 32768};
        model.i(1, new int[] {1}, 5, 6, 7, false, 0xFFFF, identity);
        assertArrayEquals(new float[] {0, 0, 0, 50, 0, 0, 5, 56, 7}, positions(model));
        model.o(0);
    }

    @Test
    void transformPointsIsAnExportTheVmDoesNotBind() {
        j model = built(0);
        assertThrows(UnsatisfiedLinkError.class, () -> model.A(0, 0, false));
        assertTrue(ModelHooks.exported());
        float[] shift = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
        ModelHooks.transformPoints(model, shift, 1, (byte) 0);  // vertices 0 and 1
        assertArrayEquals(new float[] {10, 20, 30, 60, 20, 30, 0, 50, 0}, positions(model));
        ModelHooks.transformPoints(model, shift, 1, (byte) 2);  // any non-zero byte: the inverse
        assertArrayEquals(new float[] {0, 0, 0, 50, 0, 0, 0, 50, 0}, positions(model));
        assertThrows(NullPointerException.class, () -> ModelHooks.transformPoints(model, null, 1, (byte) 0));
        model.o(0);
        assertThrows(NullPointerException.class, () -> ModelHooks.transformPoints(model, shift, 1, (byte) 0));
    }

    @Test
    void everyLookupOnADestroyedModelRaises() {
        j model = built(0);
        long address = model.nativeid;
        model.o(0);
        List<Consumer<j>> natives = List.of(
            m -> m.i(0, new int[] {0}, 1, 1, 1, false, 1, null), m -> m.YA(1, 1, 1, 1), m -> m.p(null));
        int before = context.XA();
        for (int k = 0; k < natives.size(); k++) {
            Consumer<j> call = natives.get(k);
            assertThrows(NullPointerException.class, () -> call.accept(model), "native " + k);
        }
        assertThrows(NullPointerException.class, () -> j.J(0, 1, new int[] {0}, 1, 1, 1, 0, false));
        assertThrows(NullPointerException.class, () -> j.J(0, 1, null, 1, 1, 1, 0, false));
        assertEquals(before, context.XA());
        assertNotEquals(0, address);
    }

    @Test
    void shadowsAreReusedOrWrapped() {
        j model = built(FM_GETSHADOW | FM_CHANGE_X);
        context.onNewShadow = u::new;
        u first = model.p(null);
        assertNotNull(first);
        assertNotEquals(0, first.nativeid);
        assertEquals(1, context.newShadowCalls);
        assertSame(first, model.p(first), "reused: the same object");
        assertEquals(1, context.newShadowCalls);

        model.v(512, 128, 128);  // wider than the first shadow holds
        u second = model.p(first);
        assertNotSame(first, second);
        assertEquals(2, context.newShadowCalls);

        u destroyed = new u();  // nativeid 0 counts as no shadow
        u third = model.p(destroyed);
        assertNotSame(destroyed, third);
        assertEquals(3, context.newShadowCalls);

        // No u from the callback: the new shadow is freed and the call raises.
        int allocated = context.XA();
        context.onNewShadow = () -> null;
        assertThrows(NullPointerException.class, () -> model.p(null));
        context.onNewShadow = Object::new;
        assertThrows(NullPointerException.class, () -> model.p(null));
        context.onNewShadow = () -> { throw new IllegalStateException("no shadow today"); };
        IllegalStateException e = assertThrows(IllegalStateException.class, () -> model.p(null));
        assertEquals("no shadow today", e.getMessage());
        assertEquals(allocated, context.XA());

        // A u that holds a shadow already lets it go for the new one; the
        // one passed in, which the call is using, refuses.
        context.onNewShadow = () -> second;
        long replaced = second.nativeid;
        assertSame(second, model.p(null));
        assertNotEquals(replaced, second.nativeid);
        assertEquals(allocated, context.XA(), "the shadow it held was freed");
        context.onNewShadow = () -> first;
        long held = first.nativeid;
        e = assertThrows(IllegalStateException.class, () -> model.p(first));
        assertEquals("object is in use by a native in progress", e.getMessage());
        assertEquals(held, first.nativeid);
        assertEquals(allocated, context.XA(), "the new shadow was freed");

        j bare = built(0);
        assertThrows(IllegalStateException.class, () -> bare.p(null));
        for (u s : new u[] {first, second, third}) s.o(0);
        bare.o(0);
        model.o(0);
    }

    @Test
    void facelessModelHasNoShadow() {
        ModelBuildTest.Mesh mesh = ModelBuildTest.Mesh.withTextures();
        mesh.mask = FM_GETSHADOW;
        j model = new j();
        mesh.build(model, pool);
        context.onNewShadow = u::new;
        assertNull(model.p(null));
        assertEquals(0, context.newShadowCalls);
        model.o(0);
    }
}
