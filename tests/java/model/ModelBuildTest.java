import static org.junit.jupiter.api.Assertions.*;

import java.util.Arrays;
import org.junit.jupiter.api.Test;
import testhooks.ModelHooks;

/**
 * j.ZA through the JVM: the arguments reach the construction in their order,
 * texture lookups reach Java through the context's callbacks, and bad input
 * raises with the Java object and the pool untouched.
 */
class ModelBuildTest extends ModelPoolFixture {
    /** Java's arguments of one construction; null arrays are absent. */
    static class Mesh {
        int vertexCount, normalCount;
        int[] x, y, z, vertexLabels;
        short[] vertexMasks;
        int faceCount;
        short[] a, b, c;
        byte[] types, alphas, spaces;
        short[] colours, textures;
        int[] faceLabels;
        short[] faceMasks;
        int[] triangles;
        int triangleCount, extraCount, mask, flags, lightness = 128, contrast = 768;
        int[] billboards;

        /** Three vertices and faces (0, 1, 2) with the given textures (colour 10 + face). */
        static Mesh withTextures(short... faceTextures) {
            Mesh m = new Mesh();
            m.vertexCount = m.normalCount = 3;
            m.x = new int[] {0, 50, 0};
            m.y = new int[] {0, 0, 50};
            m.z = new int[] {0, 0, 0};
            m.faceCount = faceTextures.length;
            m.a = new short[m.faceCount];
            m.b = new short[m.faceCount];
            m.c = new short[m.faceCount];
            Arrays.fill(m.b, (short) 1);
            Arrays.fill(m.c, (short) 2);
            m.colours = new short[m.faceCount];
            for (int f = 0; f < m.faceCount; f++) m.colours[f] = (short) (10 + f);
            m.textures = faceTextures;
            return m;
        }

        void build(j target, fa memory) {
            target.ZA(0, memory, vertexCount, normalCount, x, y, z, vertexLabels, vertexMasks, faceCount, a, b, c,
                    types, null, alphas, spaces, colours, textures, faceLabels, (byte) 0, faceMasks, 0, null, null,
                    null, null, null, null, null, null, null, null, null, null, triangles, triangleCount, extraCount,
                    mask, flags, lightness, contrast, billboards);
        }
    }

    static int[] uniform(int colour) {
        int[] texels = new int[128 * 128];
        Arrays.fill(texels, colour);
        return texels;
    }

    void loadTexture(int id, int kind, int uSpeed) {
        context.na((short) id, uniform(0x80402010), 0, kind, 0, 0, 0, false, 0, 0, uSpeed, 0, false, false, false,
                false, false, 0, false, false, 0);
    }

    void describe(int id, boolean optional, boolean hidden) {
        context.la((short) id, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, optional, hidden, false, false, false, 0, false,
                false, 0);
    }

    @Test
    void texturesReachJavaThroughTheCallbacks() {
        // 5: texel alpha, described when asked; 6 hides its faces; 7 answers nothing.
        context.onTextureInfoRequest = id -> {
            if (id == 7) return false;
            describe(id, false, id == 6);
            return true;
        };
        context.onTextureRequest = id -> {
            if (id == 7) return false;
            loadTexture(id, 2, 0);
            return true;
        };
        j model = new j();
        Mesh.withTextures((short) 5, (short) -1, (short) 6, (short) 7, (short) 5).build(model, pool);
        assertNotEquals(0, model.nativeid);
        int[] ints = ModelHooks.ints(model.nativeid);
        assertEquals(1, ints[7], "invariants");
        assertEquals(4, ints[2], "face 2 is hidden by its texture");
        assertEquals(3, ints[3], "faces 0, 3 and 4 are textured");
        assertEquals(1, ints[4], "texel alpha");
        assertArrayEquals(new short[] {10, 13, 14, 11}, ModelHooks.colours(model.nativeid));
        // Ordering: 5 asks once (the second look finds it), 6 once, 7 twice (nobody answers).
        // Texels: 5 once (then held), 7 once (face 3).
        assertEquals(4, context.textureInfoRequests);
        assertEquals(2, context.textureRequests);
        model.o(0);
    }

    @Test
    void aCallbackThatThrowsStopsTheConstruction() {
        context.onTextureInfoRequest = id -> { throw new IllegalStateException("no texture " + id); };
        j model = new j();
        IllegalStateException e = assertThrows(IllegalStateException.class,
                () -> Mesh.withTextures((short) 9, (short) 9).build(model, pool));
        assertEquals("no texture 9", e.getMessage());
        assertEquals(1, context.textureInfoRequests, "no call is made over the pending exception");
        assertEquals(0, model.nativeid);
        assertEquals(0, ModelHooks.blocks(pool.nativeid));
    }

    @Test
    void badInputRaisesAndLeavesTheObjectAndPool() {
        j model = new j();
        model.k(0);
        long held = model.nativeid;
        Mesh shortX = Mesh.withTextures((short) -1);
        shortX.x = new int[2];
        Mesh tooMany = Mesh.withTextures((short) -1);
        tooMany.faceCount = 16769;
        Mesh noColours = Mesh.withTextures((short) -1);
        noColours.colours = null;
        Mesh beyondNormals = Mesh.withTextures((short) -1);
        beyondNormals.normalCount = 2;
        Object[][] rows = {
            {shortX, ArrayIndexOutOfBoundsException.class},
            {tooMany, IllegalArgumentException.class},
            {noColours, NullPointerException.class},
            {beyondNormals, IllegalArgumentException.class},
        };
        for (Object[] row : rows) {
            Mesh mesh = (Mesh) row[0];
            @SuppressWarnings("unchecked")
            Class<? extends Throwable> expected = (Class<? extends Throwable>) row[1];
            assertThrows(expected, () -> mesh.build(model, pool));
            assertEquals(held, model.nativeid);
            assertEquals(0, ModelHooks.blocks(pool.nativeid));
        }
        assertThrows(NullPointerException.class, () -> Mesh.withTextures((short) -1).build(model, null));
        fa destroyed = new fa();
        assertThrows(NullPointerException.class, () -> Mesh.withTextures((short) -1).build(model, destroyed));
        assertEquals(held, model.nativeid);
        model.o(0);
    }

    @Test
    void buildingAgainReplacesTheModel() {
        j model = new j();
        Mesh.withTextures((short) -1, (short) -1).build(model, pool);
        int blocks = ModelHooks.blocks(pool.nativeid);
        Mesh.withTextures((short) -1, (short) -1).build(model, pool);
        assertEquals(blocks, ModelHooks.blocks(pool.nativeid), "the old model's blocks went");
        assertEquals(2, ModelHooks.ints(model.nativeid)[2]);
        model.o(0);
        assertEquals(0, ModelHooks.blocks(pool.nativeid));
    }

    @Test
    void answeredCallbacksLeaveNoUncheckedJavaCall() {
        // Every texture is answered, so no lookup fails: the run's JNI checker
        // reports any JNI call made after a callback without an exception check.
        context.onTextureInfoRequest = id -> { describe(id, false, false); return true; };
        context.onTextureRequest = id -> { loadTexture(id, 0, 0); return true; };
        j model = new j();
        Mesh.withTextures((short) 3, (short) 4).build(model, pool);
        assertEquals(2, ModelHooks.ints(model.nativeid)[3]);
        model.o(0);
    }
}
