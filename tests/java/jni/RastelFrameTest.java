import static org.junit.jupiter.api.Assertions.*;

import java.util.stream.Stream;
import korvane3.graphics2.NativeError;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import testhooks.Holder;
import testhooks.RastelHooks;

/** The JNI frame's translation of native failures, the pins and the nativeid binding. */
class RastelFrameTest {
    static Stream<Arguments> failures() {
        return Stream.of(
                Arguments.of(RastelHooks.EXCEPTION, "No colour buffer", Exception.class, "No colour buffer"),
                Arguments.of(RastelHooks.RUNTIME, null, RuntimeException.class, "Error during error reporting"),
                Arguments.of(RastelHooks.NATIVE_ERROR, "/tmp/x.dmp", NativeError.class, "/tmp/x.dmp"),
                Arguments.of(RastelHooks.OUT_OF_MEMORY, "native(MPA)", OutOfMemoryError.class, "native(MPA)"),
                Arguments.of(RastelHooks.NULL_POINTER, null, NullPointerException.class, ""),
                Arguments.of(RastelHooks.ILLEGAL_ARGUMENT, "", IllegalArgumentException.class, ""),
                Arguments.of(RastelHooks.ILLEGAL_STATE, null, IllegalStateException.class, ""),
                Arguments.of(RastelHooks.ILLEGAL_STATE, "FM_X", IllegalStateException.class, "FM_X"),
                Arguments.of(RastelHooks.INDEX, null, ArrayIndexOutOfBoundsException.class, "Index 5 out of bounds for length 5"),
                Arguments.of(RastelHooks.FOREIGN, null, RuntimeException.class, "System exception occured"),
                Arguments.of(RastelHooks.BAD_ALLOC, null, RuntimeException.class, "System exception occured"));
    }

    @ParameterizedTest
    @MethodSource("failures")
    void eachFailureArrivesAsItsJavaClass(int kind, String text, Class<?> expected, String message) {
        Throwable t = assertThrows(Throwable.class, () -> RastelHooks.raise(kind, text, 5, 3));
        assertEquals(expected, t.getClass());
        if (expected == ArrayIndexOutOfBoundsException.class) {
            // built with the int constructor from the index alone: the length 3 does not reach Java
            assertEquals("Array index out of range: 5", t.getMessage());
        } else {
            assertEquals(message, t.getMessage());
        }
    }

    @Test
    void onlyNativeErrorWritesTheThrowingLineOnStandardOutput() throws Exception {
        String java = System.getProperty("java.home") + "/bin/java";
        Process child = new ProcessBuilder(java, "-Xcheck:jni",
                "-Dproject.build=" + System.getProperty("project.build"),
                "-cp", System.getProperty("java.class.path"), "testhooks.ThrowingLineMain")
                .redirectErrorStream(false).start();
        String out = new String(child.getInputStream().readAllBytes());
        assertEquals(0, child.waitFor());
        assertEquals("Throwing: /tmp/x.dmp\ncaught NativeError\ncaught IllegalArgumentException\n", out);
    }

    @Test
    void resultsAreZeroWhenTheBodyFailed() {
        assertThrows(OutOfMemoryError.class, () -> RastelHooks.raiseInt(RastelHooks.OUT_OF_MEMORY));
        assertEquals(7, RastelHooks.raiseInt(RastelHooks.NONE));
        assertThrows(RuntimeException.class, () -> RastelHooks.raiseBoolean(RastelHooks.FOREIGN));
        assertTrue(RastelHooks.raiseBoolean(RastelHooks.NONE));
        assertThrows(NullPointerException.class, () -> RastelHooks.raiseObject(RastelHooks.NULL_POINTER));
        assertNotNull(RastelHooks.raiseObject(RastelHooks.NONE));
    }

    @Test
    void copybackPinsShowWritesAndAbortElementPinsDiscardThem() {
        int[] a = new int[4];
        RastelHooks.writeElements(a, false);
        assertArrayEquals(new int[4], a, "abort discards the copy");
        RastelHooks.writeElements(a, true);
        assertArrayEquals(new int[] {10, 20, 30, 40}, a);
        int[] b = new int[4];
        RastelHooks.writeCritical(b, true);
        assertArrayEquals(new int[] {10, 20, 30, 40}, b);
    }

    @Test
    void failingWhileTwoCriticalPinsAreHeldReleasesThemBeforeRaising() {
        // Under -Xcheck:jni a JNI call inside a critical region is a fatal error.
        OutOfMemoryError e = assertThrows(OutOfMemoryError.class,
                () -> RastelHooks.failWhilePinned(new int[3], new float[2]));
        assertEquals("native(SIA)", e.getMessage());
    }

    @Test
    void nullArraysPinNothing() {
        assertEquals(0, RastelHooks.pinnedLength(null, true));
        assertEquals(0, RastelHooks.pinnedLength(null, false));
        assertEquals(6, RastelHooks.pinnedLength(new int[6], true));
        assertEquals(6, RastelHooks.pinnedLength(new int[6], false));
    }

    @Test
    void twoThreadsPinWithTheirOwnEnvironments() throws Exception {
        // Under -Xcheck:jni a pin made with another thread's JNIEnv is a fatal error.
        long end = System.nanoTime() + 3_000_000_000L;
        Thread[] threads = new Thread[2];
        Throwable[] failures = new Throwable[2];
        for (int t = 0; t < 2; ++t) {
            final int which = t;
            int[] values = new int[64 + 32 * t];
            java.util.Arrays.fill(values, t + 1);
            long expected = (long) values.length * (t + 1);
            threads[t] = new Thread(() -> {
                try {
                    for (int i = 0; System.nanoTime() < end; ++i) {
                        assertEquals(expected, RastelHooks.sumPinned(values, (i & 1) == 0));
                    }
                } catch (Throwable e) {
                    failures[which] = e;
                }
            });
            threads[t].start();
        }
        for (Thread thread : threads) thread.join();
        for (Throwable failure : failures) assertNull(failure);
    }

    @ParameterizedTest
    @MethodSource("pointers")
    void pointersCrossAsTheWhole64BitValue(long pointer) {
        Holder h = new Holder();
        RastelHooks.setNativeId(h, pointer);
        assertEquals(pointer, h.nativeid);
        assertEquals(pointer, RastelHooks.getNativeId(h));
    }

    static Stream<Long> pointers() {
        return Stream.of(0L, 0x80000000L, 0x7FFF_8000_0000_1230L, 0x8000_0000_0000_0010L, -16L);
    }

    @Test
    void nullObjectsRaiseNullPointerExceptionWithEmptyMessage() {
        NullPointerException e = assertThrows(NullPointerException.class, () -> RastelHooks.getNativeId(null));
        assertEquals("", e.getMessage());
        assertThrows(NullPointerException.class, () -> RastelHooks.setNativeId(null, 8));
    }

    static volatile float divisor = 2.0f;

    static float half(float f) { return f / divisor; }

    @Test
    void drawingFloatingPointStaysInsideTheNative() {
        int ftzDaz = 0x8040;
        assertEquals(ftzDaz, RastelHooks.mxcsrInside() & ftzDaz);
        int[] inCallback = new int[1];
        int seen = RastelHooks.mxcsrInCallback(() -> inCallback[0] = RastelHooks.mxcsrInside());
        assertEquals(0, seen & ftzDaz, "Java's own MXCSR during the callback");
        assertEquals(ftzDaz, inCallback[0] & ftzDaz, "a nested native sets it again");
        // Java keeps its denormals after the natives returned
        assertNotEquals(0.0f, half(Float.MIN_NORMAL));
    }
}
