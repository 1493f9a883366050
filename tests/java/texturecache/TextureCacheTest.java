import static org.junit.jupiter.api.Assertions.*;

import java.util.Arrays;
import java.util.function.IntUnaryOperator;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import testhooks.TextureCacheHooks;

/**
 * The texture cache through the real natives: Java answers the renderer's
 * callbacks by handing textures over with ia.na and ia.la.
 *
 * A texture miss calls IA(S)Z, scripted by onTextureRequest and counted in
 * textureRequests; a description miss calls sa(S)Z, scripted by
 * onTextureInfoRequest and counted in textureInfoRequests.
 */
class TextureCacheTest {
    static final int SIDE = 128, ROW = 256, BLOCK = 128 * 256;

    ia context;

    @BeforeEach
    void makeContextWithCache() {
        context = new ia();
        context.q(new Object(), 0, 0);
        assertTrue(TextureCacheHooks.hasCache(context));
    }

    @AfterEach
    void destroyContext() {
        if (context.nativeid != 0) {
            assertTrue(TextureCacheHooks.cacheValid(context));
            context.o(0);
        }
    }

    static int[] uniform(int colour) {
        int[] texels = new int[SIDE * SIDE];
        Arrays.fill(texels, colour);
        return texels;
    }

    static void load(ia target, int id, int[] texels, int kind, boolean wrapU, boolean wrapV, int uSpeed, int vSpeed) {
        target.na((short) id, texels, 0, kind, 0, 0, 0, false, 0, 0, uSpeed, vSpeed, false, false, false,
                wrapU, wrapV, 0, false, false, 0);
    }

    /** Answers every texture miss with a uniform texture of colourOf(id). */
    void answerTexels(IntUnaryOperator colourOf) {
        context.onTextureRequest = id -> {
            load(context, id, uniform(colourOf.applyAsInt(id)), 0, false, false, 0, 0);
            return true;
        };
    }

    int texelMisses() { return context.textureRequests; }

    int lookup(int id) {
        int slot = TextureCacheHooks.lookup(context, (short) id);
        assertTrue(TextureCacheHooks.cacheValid(context));
        return slot;
    }

    @Test
    void aMissAsksJavaOnceAndAHitDoesNotAsk() {
        answerTexels(id -> 0x11223344 + id);
        assertEquals(0, lookup(5));
        assertEquals(1, texelMisses());
        assertEquals(0, lookup(5));
        assertEquals(0, lookup(5));
        assertEquals(1, texelMisses(), "hits do not ask");
        assertEquals(1, lookup(-6), "negative ids are texture ids");
        assertEquals(2, texelMisses());
        assertEquals(-1, lookup(-1), "-1 is no texture");
        assertEquals(2, texelMisses());
        assertEquals(0, context.textureInfoRequests, "no description was asked for");
        assertEquals(0x11223349, TextureCacheHooks.texel(context, 0, 17, 99));
    }

    @Test
    void javaSayingNoOrLoadingNothingGivesNoTextureAndIsAskedAgain() {
        context.onTextureRequest = id -> false;
        assertEquals(-1, lookup(8));
        assertEquals(-1, lookup(8));
        assertEquals(2, texelMisses());
        context.onTextureRequest = id -> true;  // says yes, loads nothing
        assertEquals(-1, lookup(8));
        assertEquals(3, texelMisses());
    }

    @Test
    void theLeastRecentlyUsedSlotIsEvictedWhenAllAreInUse() {
        answerTexels(id -> id);
        for (int id = 0; id < 200; id++) assertEquals(id, lookup(id));
        assertEquals(0, lookup(0), "a hit makes slot 0 the most recently used");
        assertEquals(200, texelMisses());
        assertEquals(1, lookup(1000), "slot 1 is now the least recently used");
        assertEquals(201, texelMisses());
        assertEquals(0x000003E8, TextureCacheHooks.texel(context, 1, 127, 127));
        assertEquals(2, lookup(1), "id 1 was evicted: asked again, into slot 2");
        assertEquals(202, texelMisses());
        assertEquals(0, lookup(0));
        assertEquals(1, lookup(1000));
        assertEquals(202, texelMisses());
    }

    @Test
    void evenSlotsFillTheLeftHalfOfEachRowAndOddSlotsTheRight() {
        int[] colours = {0x11223344, 0x55667788, 0x00ABCDEF};
        answerTexels(id -> colours[id]);
        for (int id = 0; id < 3; id++) assertEquals(id, lookup(id));
        for (int v : new int[] {0, 1, 77, 127}) {
            for (int u : new int[] {0, 64, 127}) {
                assertEquals(colours[0], TextureCacheHooks.storeTexel(context, v * ROW + u));
                assertEquals(colours[1], TextureCacheHooks.storeTexel(context, v * ROW + 128 + u));
                assertEquals(colours[2], TextureCacheHooks.storeTexel(context, BLOCK + v * ROW + u), "slot 2: next block");
            }
        }
    }

    @Test
    void descriptionsArriveThroughTheirOwnCallbackWithEveryValueInPlace() {
        context.onTextureInfoRequest = id -> {
            context.la((short) id, 0x12345, 2, 0x106, 99, 98, true, 0x180, 0x40, -3, 0x105, true, false,
                    true, false, true, 77, true, true, 76);
            return true;
        };
        int[] expected = {0x2345, 2, 6, 0x80, 0x40, -3, 5, 1, 0, 0, 1};
        assertArrayEquals(expected, TextureCacheHooks.describe(context, (short) 9));
        assertArrayEquals(expected, TextureCacheHooks.describe(context, (short) 9));
        assertEquals(1, context.textureInfoRequests);
        assertEquals(0, texelMisses());
        context.onTextureInfoRequest = id -> false;
        assertNull(TextureCacheHooks.describe(context, (short) 10));

        // Once the id has texels, their description answers.
        context.onTextureRequest = id -> {
            context.na((short) id, uniform(0), -1, 1, 4, 0, 0, false, 3, 2, 0, 0, false, true, false, true,
                    false, 0, false, false, 0);
            return true;
        };
        assertEquals(0, lookup(9));
        assertArrayEquals(new int[] {-1, 1, 4, 3, 2, 0, 0, 0, 1, 1, 0}, TextureCacheHooks.describe(context, (short) 9));
        assertEquals(2, context.textureInfoRequests);
    }

    @Test
    void theDescriptionDecidesWrappingAndColourKeyOfTheFilter() {
        // Only column 127 is white. Worked by hand: where a tap wraps onto it,
        // 255 x 0.24197072 / 0.99086565 = 62.3; with colour key holes stay 0.
        int[] column = new int[SIDE * SIDE];
        for (int v = 0; v < SIDE; v++) column[v * SIDE + 127] = 0xFFFFFFFF;
        Object[][] cases = {
            {0, false, false, 0, 0xB2B2B2B2},
            {0, true, false, 0x3E3E3E3E, 0x66666666},
            {0, false, true, 0, 0xB2B2B2B2},
            {1, true, true, 0, 0xFFFFFFFF},
        };
        int id = 20;
        for (Object[] c : cases) {
            int kind = (Integer) c[0];
            boolean wrapU = (Boolean) c[1], wrapV = (Boolean) c[2];
            context.onTextureRequest = asked -> { load(context, asked, column, kind, wrapU, wrapV, 0, 0); return true; };
            int slot = lookup(id++);
            assertEquals((Integer) c[3], TextureCacheHooks.texel(context, slot, 0, 50), Arrays.toString(c));
            assertEquals((Integer) c[4], TextureCacheHooks.texel(context, slot, 127, 50), Arrays.toString(c));
        }
        // A uniform channel of 15 comes out as 14: 15 x 0.99086565 / 0.99086565 is just below 15.
        answerTexels(asked -> 0x0F0F0F0F);
        assertEquals(0x0E0E0E0E, TextureCacheHooks.texel(context, lookup(30), 64, 64));
    }

    @Test
    void scrollOffsetsMoveForTexturesDrawnSinceTheLastTimeStep() {
        context.onTextureRequest = id -> { load(context, id, uniform(0), 0, false, false, 100, -1); return true; };
        int slot = lookup(3);
        assertArrayEquals(new float[8], TextureCacheHooks.scroll(context, slot), "a new texture starts at 0");
        context.ca(1000);
        // 100 x 1000 x 0.002 = 200, less one turn of 128; 0.002f is a little above 0.002
        float u = 72.00000762939453f, v = -2.0f;
        assertArrayEquals(new float[] {u, u, u, u, v, v, v, v}, TextureCacheHooks.scroll(context, slot));
        context.ca(-500);  // not looked up since: unchanged
        assertArrayEquals(new float[] {u, u, u, u, v, v, v, v}, TextureCacheHooks.scroll(context, slot));
        lookup(3);
        context.ca(-500);  // a negative time turns the offsets round
        float back = -100.00000762939453f;
        assertArrayEquals(new float[] {back, back, back, back, 1, 1, 1, 1}, TextureCacheHooks.scroll(context, slot));
    }

    @Test
    void texelArraysShorterThanATextureAreRejectedAndNothingIsLoaded() {
        int[] shortArray = new int[SIDE * SIDE - 1];
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> load(context, 4, shortArray, 0, false, false, 0, 0));
        assertThrows(NullPointerException.class, () -> load(context, 4, null, 0, false, false, 0, 0));
        context.onTextureRequest = id -> false;
        assertEquals(-1, lookup(4), "nothing was loaded for 4");
        assertEquals(1, texelMisses());
    }

    @Test
    void anExceptionFromTheCallbackStaysPendingAndStopsFurtherCallbacks() {
        context.onTextureRequest = id -> { throw new IllegalStateException("no texture " + id); };
        IllegalStateException e = assertThrows(IllegalStateException.class,
                () -> TextureCacheHooks.lookupAll(context, new short[] {3, 4, 5}));
        assertEquals("no texture 3", e.getMessage());
        assertEquals(1, texelMisses(), "no callback while the exception is pending");
        answerTexels(id -> 0x01020304);
        assertArrayEquals(new int[] {0, 1, 0}, TextureCacheHooks.lookupAll(context, new short[] {3, 4, 3}));
    }

    /** Destroys the context from inside its callback; what the destroy raised, or null. */
    RuntimeException destroyFromCallback() {
        try {
            context.o(0);
            return null;
        } catch (RuntimeException e) {
            return e;
        }
    }

    @Test
    void aCallbackCannotDestroyItsOwnContextAndTheLookupGoesOn() {
        RuntimeException[] raised = new RuntimeException[2];
        // Loads, then tries to destroy: the lookup finds what was loaded.
        context.onTextureRequest = id -> {
            load(context, id, uniform(0x00ABCDEF), 0, false, false, 0, 0);
            raised[0] = destroyFromCallback();
            return true;
        };
        context.onTextureInfoRequest = id -> {
            context.la((short) id, 5, 0, 0, 0, 0, false, 0, 0, 0, 0, false, false, false, false, false, 0, false,
                    false, 0);
            raised[1] = destroyFromCallback();
            return true;
        };
        assertEquals(0, lookup(9));
        assertEquals(0x00ABCDEF, TextureCacheHooks.texel(context, 0, 3, 3));
        assertEquals(5, TextureCacheHooks.describe(context, (short) 300)[0]);
        for (RuntimeException e : raised) assertInstanceOf(IllegalStateException.class, e);
        assertNotEquals(0, context.nativeid, "still alive");

        // Uncaught in the callback, the refusal reaches the caller of the lookup.
        context.onTextureRequest = id -> { context.o(0); return true; };
        assertThrows(IllegalStateException.class, () -> TextureCacheHooks.lookup(context, (short) 10));
        assertNotEquals(0, context.nativeid);
    }

    @Test
    void theNativesActOnTheNewestContextAndDoNothingWithoutACache() {
        ia newer = new ia();
        newer.q(null, 0, 0);
        assertFalse(TextureCacheHooks.hasCache(newer));
        load(context, 1, new int[3], 0, false, false, 0, 0);  // the current context has no cache: ignored
        context.la((short) 1, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, false, false, false, false, false, 0, false, false, 0);
        context.ca(1000);
        newer.o(0);

        ia newest = new ia();
        newest.q(new Object(), 0, 0);
        load(context, 6, uniform(0x00010203), 0, false, false, 0, 0);  // called on the older object
        assertEquals(0, TextureCacheHooks.lookup(newest, (short) 6));
        assertEquals(0, newest.textureRequests);
        assertEquals(0x00010203, TextureCacheHooks.texel(newest, 0, 0, 0));
        // The older context and its cache go first; the newest keeps working.
        context.o(0);
        assertEquals(0, TextureCacheHooks.lookup(newest, (short) 6));
        assertTrue(TextureCacheHooks.cacheValid(newest));
        newest.o(0);
    }
}
