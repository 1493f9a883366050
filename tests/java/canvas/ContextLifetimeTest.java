import static org.junit.jupiter.api.Assertions.*;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import testhooks.ContextHooks;

/** Render contexts, their callbacks, render states and depth targets through the real natives. */
class ContextLifetimeTest {
    static ia newContext() {
        ia context = new ia();
        context.q(null, 0, 0);
        assertNotEquals(0, context.nativeid);
        return context;
    }

    static void destroy(ia context) {
        context.o(0);
        assertEquals(0, context.nativeid);
    }

    @Test
    void callbacksLandOnTheObjectThatMadeTheContext() {
        ia first = newContext(), second = newContext();
        List<Integer> firstIds = new ArrayList<>(), secondIds = new ArrayList<>();
        first.onTextureInfoRequest = id -> { firstIds.add(id); return true; };
        second.onTextureInfoRequest = id -> { secondIds.add(id); return false; };
        second.onTextureRequest = id -> id == 7;

        assertTrue(ContextHooks.requestTextureInfo(first, (short) -3));
        assertFalse(ContextHooks.requestTextureInfo(second, (short) 32767));
        assertEquals(List.of(-3), firstIds, "the id arrives widened with its sign");
        assertEquals(List.of(32767), secondIds);
        assertTrue(ContextHooks.requestTexture(second, (short) 7));
        assertFalse(ContextHooks.requestTexture(second, (short) 8));
        assertEquals(0, first.textureRequests);
        assertEquals(2, second.textureRequests);

        Object made = new Object();
        second.onNewShadow = () -> made;
        assertSame(made, ContextHooks.createJavaObject(second));
        assertNull(ContextHooks.createJavaObject(first));
        ContextHooks.requestSpace(first);
        assertEquals(1, first.poolFullCalls);
        assertEquals(0, second.poolFullCalls);

        destroy(first);
        destroy(second);
    }

    @Test
    void anExceptionThrownByACallbackStaysPending() {
        ia context = newContext();
        context.onTextureInfoRequest = id -> { throw new IllegalStateException("from Java " + id); };
        IllegalStateException e = assertThrows(IllegalStateException.class,
                () -> ContextHooks.requestTextureInfo(context, (short) 4));
        assertEquals("from Java 4", e.getMessage());
        context.onNewShadow = () -> { throw new UnsupportedOperationException(); };
        assertThrows(UnsupportedOperationException.class, () -> ContextHooks.createJavaObject(context));
        destroy(context);
    }

    @Test
    void noCallbackCanDestroyTheContextThatIsCallingIt() {
        ia context = newContext();
        // Destroyed outright, or replaced by a new context made on its object.
        for (Runnable destroy : List.<Runnable>of(() -> context.o(0), () -> context.q(null, 0, 0))) {
            List<RuntimeException> refused = new ArrayList<>();
            long held = context.nativeid;
            Runnable destroyItself = () -> {
                try {
                    destroy.run();
                } catch (RuntimeException e) {
                    refused.add(e);
                }
            };
            context.onTextureInfoRequest = id -> { destroyItself.run(); return false; };
            context.onTextureRequest = id -> { destroyItself.run(); return false; };
            context.onNewShadow = () -> { destroyItself.run(); return null; };
            context.onPoolFull = destroyItself;
            ContextHooks.requestTextureInfo(context, (short) 1);
            ContextHooks.requestTexture(context, (short) 1);
            ContextHooks.createJavaObject(context);
            ContextHooks.requestSpace(context);
            assertEquals(4, refused.size());
            for (RuntimeException e : refused) assertInstanceOf(IllegalStateException.class, e);
            assertEquals(held, context.nativeid);
            assertTrue(ContextHooks.contextValid(context.nativeid));
        }
        destroy(context);
    }

    @Test
    void aContextMadeAgainOnItsObjectDestroysTheOneItHeld() {
        ia context = newContext();
        sa state = new sa();
        state.S(0, 0, 0, 0, 0);
        context.q(null, 0, 0);
        assertNotEquals(0, context.nativeid);
        assertEquals(0, ContextHooks.contextOf(state.nativeid), "detached from the destroyed context");
        state.ua(state.nativeid, 0);
        state.S(0, 0, 0, 0, 0);
        assertEquals(context.nativeid, ContextHooks.contextOf(state.nativeid), "the new context is current");
        state.ua(state.nativeid, 0);
        destroy(context);
    }

    @Test
    void constructorsCalledAgainLeaveNothingBehind() {
        // A context with a texture cache holds 100 blocks of 128 x 256 texels;
        // a 4096 x 4096 canvas two buffers of 64 MiB.
        ia context = newContext();
        c canvas = new c();
        Remaking.assertNothingLeftBehind("ia.q", 100L * 128 * 256 * 4, () -> context.q(new Object(), 0, 0));
        Remaking.assertNothingLeftBehind("c.ja", 2L * 4096 * 4096 * 4, () -> canvas.ja(0, null, 4096, 4096));
        canvas.o(0);
        destroy(context);
    }

    @Test
    void contextsAreDestroyedInEitherOrderAndTwiceHarmlessly() {
        for (boolean newestFirst : new boolean[] {true, false}) {
            ia older = newContext(), newer = newContext();
            assertNotEquals(older.nativeid, newer.nativeid);
            if (newestFirst) { destroy(newer); destroy(older); } else { destroy(older); destroy(newer); }
            destroy(older);
            destroy(newer);
        }
    }

    @Test
    void renderStatesLinkIntoTheCurrentContextAndOutliveIt() {
        ia context = newContext();
        sa a = new sa(), b = new sa();
        a.S(0, 0, 0, 0, 0);
        b.S(0, 0, 0, 0, 0);
        assertEquals(context.nativeid, ContextHooks.contextOf(a.nativeid));
        assertEquals(b.nativeid, ContextHooks.firstState(context.nativeid), "newest state first");
        assertTrue(ContextHooks.contextValid(context.nativeid));
        b.ua(b.nativeid, 0);
        assertEquals(0, b.nativeid);
        assertEquals(a.nativeid, ContextHooks.firstState(context.nativeid));
        assertTrue(ContextHooks.contextValid(context.nativeid));

        b.S(0, 0, 0, 0, 0);
        destroy(context);
        assertEquals(0, ContextHooks.contextOf(a.nativeid), "detached from the destroyed context");
        assertFalse(ContextHooks.linked(a.nativeid));
        a.ua(a.nativeid, 0);
        b.ua(b.nativeid, 0);
        b.ua(0, 0);
        assertEquals(0, b.nativeid);

        // The destroyed context was current: nothing is now.
        sa orphan = new sa();
        assertThrows(IllegalStateException.class, () -> orphan.S(0, 0, 0, 0, 0));
        assertEquals(0, orphan.nativeid);
    }

    @Test
    void theNoOpNativesChangeNothing() {
        sa state = new sa();
        state.nativeid = 1234;
        state.s(99);
        state.da(99);
        assertEquals(1234, state.nativeid);
    }

    @Test
    void depthTargetsAreMadeCheckedAndDestroyed() {
        o target = new o();
        target.ga(64, 48);
        assertNotEquals(0, target.nativeid);
        target.UA(target.nativeid, 0);
        assertEquals(0, target.nativeid);
        target.UA(0, 0);
        assertEquals(0, target.nativeid);

        o bad = new o();
        assertThrows(IllegalArgumentException.class, () -> bad.ga(-1, 5));
        assertThrows(OutOfMemoryError.class, () -> bad.ga(100000, 100000));
        assertEquals(0, bad.nativeid);
    }

    @Test
    void nullObjectsRaiseNullPointerException() {
        ia context = newContext();
        assertThrows(NullPointerException.class, () -> ContextHooks.contextOf(0));
        destroy(context);
    }
}
