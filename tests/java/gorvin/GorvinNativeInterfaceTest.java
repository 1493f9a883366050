import static org.junit.jupiter.api.Assertions.*;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import korvane3.graphics2.hw.NativeInterface;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import tavrin.memory.DirectBufferHelper;
import testhooks.HeapHooks;

/**
 * The natives of korvane3.graphics2.hw.NativeInterface through the JVM, writing into a
 * direct ByteBuffer: each copy writes exactly count vertices at offset + i × stride and
 * leaves every other byte (the guards) alone.
 */
class GorvinNativeInterfaceTest {
    static final byte GUARD = (byte) 0xCC;
    static final int OFFSET = 5, STRIDE = 24, COUNT = 3;

    NativeInterface rgb;
    ByteBuffer memory;
    long address;

    @BeforeAll
    static void load() { Libraries.gorvin(); }

    @BeforeEach
    void setUp() {
        rgb = new NativeInterface();
        rgb.init(3, false);
        assertNotEquals(0L, rgb.peer);
        memory = ByteBuffer.allocateDirect(OFFSET + COUNT * STRIDE + 16).order(ByteOrder.LITTLE_ENDIAN);
        fillGuards();
        address = DirectBufferHelper.getDirectBufferAddress(memory);
        assertNotEquals(0L, address);
    }

    @AfterEach
    void tearDown() { rgb.release(); }

    void fillGuards() {
        for (int i = 0; i < memory.capacity(); i++) memory.put(i, GUARD);
    }

    int at(int vertex, int word) { return OFFSET + vertex * STRIDE + word * 4; }

    /** Every byte outside the first width bytes of each of count vertices is still a guard. */
    void assertGuards(int count, int width) {
        for (int b = 0; b < memory.capacity(); b++) {
            int rel = b - OFFSET;
            boolean written = rel >= 0 && rel / STRIDE < count && rel % STRIDE < width;
            if (!written) assertEquals(GUARD, memory.get(b), "byte " + b);
        }
    }

    static void assertRaises(Class<? extends Throwable> type, Executable call) {
        Throwable t = assertThrows(Throwable.class, call);
        assertEquals(type, t.getClass(), String.valueOf(t.getMessage()));
    }

    static final short[] HSL = {0x1234, 0x0382, (short) 0xFFFE};
    static final byte[] TRANSPARENCY = {0, (byte) 0xFF, 0x10};
    static final short[] NONE = {-1, -1, -1};
    static final short[] REMAP = {2, 0, 1};

    @Test
    void positionsAreRemappedFloatsAtEachVertex() {
        int[] x = {16777217, -3, 7}, y = {1, 2, 3}, z = {-1, 0, Integer.MIN_VALUE};
        rgb.copyPositions(x, y, z, REMAP, OFFSET, STRIDE, COUNT, address);
        int[] j = {2, 0, 1};
        for (int i = 0; i < COUNT; i++) {
            assertEquals((float) x[j[i]], memory.getFloat(at(i, 0)));
            assertEquals((float) y[j[i]], memory.getFloat(at(i, 1)));
            assertEquals((float) z[j[i]], memory.getFloat(at(i, 2)));
        }
        assertEquals(16777216f, memory.getFloat(at(1, 0)));
        assertGuards(COUNT, 12);
    }

    @Test
    void coloursAreShadedWithAlphaFromTransparency() {
        rgb.copyColours(HSL, TRANSPARENCY, null, 128, REMAP, OFFSET, STRIDE, COUNT, address);
        assertEquals(0xEFFFFAFA, memory.getInt(at(0, 0)));
        assertEquals(0xFFBA7F4C, memory.getInt(at(1, 0)));
        assertEquals(0x00160302, memory.getInt(at(2, 0)));
        assertGuards(COUNT, 4);

        NativeInterface bgr = new NativeInterface();
        bgr.init(0, true);
        try {
            fillGuards();
            bgr.copyColours(HSL, TRANSPARENCY, NONE, 128, REMAP, OFFSET, STRIDE, COUNT, address);
            assertEquals(0xEFFAFAFF, memory.getInt(at(0, 0)));
            assertEquals(0xFF4C7FBA, memory.getInt(at(1, 0)));
            assertEquals(0x00020316, memory.getInt(at(2, 0)));
            assertGuards(COUNT, 4);
        } finally {
            bgr.release();
        }
    }

    @Test
    void textureMetricsBlendAndBrighten() {
        rgb.initTextureMetrics(2, (byte) 0, (byte) 64);  // brighten × 1.25
        rgb.initTextureMetrics(1, (byte) 128, (byte) 0);  // half toward grey
        short[] textures = {2, 1, -1};
        short[] identity = {0, 1, 2};
        rgb.copyColours(HSL, new byte[3], textures, 128, identity, OFFSET, STRIDE, COUNT, address);
        // 0xBA7F4C × 1.25 per channel, clamped at 255
        assertEquals(0xFFE89E5F, memory.getInt(at(0, 0)));
        // 0x160302 halfway to white (lightness 128 > 127)
        assertEquals(0xFF8A8180, memory.getInt(at(1, 0)));
        assertEquals(0xFFFFFAFA, memory.getInt(at(2, 0)));
        assertGuards(COUNT, 4);
    }

    @Test
    void lightingUsesTheSunOfTheRecord() {
        rgb.setSunDirection(1, 0, 0);
        rgb.setSunColour(1, 1, 1, 2, 0.5f);
        rgb.setAmbient(0);
        short[] nx = {384, -384, 192}, zero = {0, 0, 0};
        byte[] magnitudes = {0, 0, 0};
        short[] identity = {0, 0, 0};
        // Factors: 2 × 768 / 1536 = 1 in front, 0.5 × 768 / 1536 = 0.25 behind.
        rgb.copyLighting(HSL, TRANSPARENCY, null, nx, zero, zero, magnitudes, 128, 1536, identity,
                OFFSET, STRIDE, COUNT, address);
        assertEquals(0xFFBA7F4C, memory.getInt(at(0, 0)));  // full light
        assertEquals(0xFF000000, memory.getInt(at(1, 0)));  // facing away: negative light
        assertEquals(0xFF5D3F26, memory.getInt(at(2, 0)));  // half light, truncated
        assertGuards(COUNT, 4);

        rgb.setAmbient(2);  // a zero normal: channel × 2, clamped
        fillGuards();
        rgb.copyLighting(HSL, TRANSPARENCY, null, zero, zero, zero, magnitudes, 128, 1536, identity,
                OFFSET, STRIDE, 1, address);
        assertEquals(0xFFFFFE98, memory.getInt(at(0, 0)));
        assertGuards(1, 4);

        // A divisor of 0 makes the factors infinite: lit channels clamp to 255,
        // a zero light factor (NaN) gives 0, never an undefined conversion.
        rgb.setAmbient(0);
        rgb.copyLighting(HSL, TRANSPARENCY, null, nx, zero, zero, magnitudes, 128, 0, identity,
                OFFSET, STRIDE, COUNT, address);
        assertEquals(0xFFFFFFFF, memory.getInt(at(0, 0)));
        assertEquals(0xFF000000, memory.getInt(at(1, 0)));
        rgb.copyLighting(HSL, TRANSPARENCY, null, zero, zero, zero, magnitudes, 128, 0, identity,
                OFFSET, STRIDE, 1, address);
        assertEquals(0xFF000000, memory.getInt(at(0, 0)));
    }

    @Test
    void normalsAndTexCoords() {
        short[] nx = {100, -300, 7}, ny = {-32768, 32767, 0}, nz = {1, 2, 3};
        byte[] magnitudes = {0, 2, (byte) 255};
        rgb.copyNormals(nx, ny, nz, magnitudes, 10f, 0.25f, OFFSET, STRIDE, COUNT, address);
        assertEquals(25f, memory.getFloat(at(0, 0)));
        assertEquals(-8192f, memory.getFloat(at(0, 1)));
        assertEquals(-1500f, memory.getFloat(at(1, 0)));
        assertEquals((float) (3 * (double) (float) (10.0 / 255)), memory.getFloat(at(2, 2)));
        assertGuards(COUNT, 12);

        fillGuards();
        float[] u = {Float.intBitsToFloat(0x7FC00001), -0f, 1.5f}, v = {Float.NEGATIVE_INFINITY, Float.MIN_VALUE, 2};
        rgb.copyTexCoords(u, v, OFFSET, STRIDE, COUNT, address);
        for (int i = 0; i < COUNT; i++) {
            assertEquals(Float.floatToRawIntBits(u[i]), memory.getInt(at(i, 0)));
            assertEquals(Float.floatToRawIntBits(v[i]), memory.getInt(at(i, 1)));
        }
        assertGuards(COUNT, 8);
    }

    @Test
    void countZeroOrNegativeWritesNothing() {
        rgb.copyPositions(new int[0], new int[0], new int[0], new short[0], OFFSET, STRIDE, 0, address);
        rgb.copyColours(HSL, TRANSPARENCY, null, 128, REMAP, OFFSET, STRIDE, -1, address);
        rgb.copyNormals(new short[0], new short[0], new short[0], new byte[0], 1, 1, OFFSET, STRIDE, 0, 0L);
        rgb.copyTexCoords(new float[0], new float[0], OFFSET, STRIDE, -7, address);
        assertGuards(0, 0);
    }

    @Test
    void arraysAreCheckedAgainstCountAndIndicesBeforeAnythingIsWritten() {
        short[] nx = new short[3];
        byte[] m = new byte[3];
        Executable[] calls = {
            // indices shorter than count
            () -> rgb.copyPositions(new int[3], new int[3], new int[3], new short[2], OFFSET, STRIDE, 3, address),
            // an index past a model array
            () -> rgb.copyPositions(new int[3], new int[2], new int[3], REMAP, OFFSET, STRIDE, 3, address),
            () -> rgb.copyColours(HSL, new byte[2], null, 128, REMAP, OFFSET, STRIDE, 3, address),
            () -> rgb.copyColours(HSL, TRANSPARENCY, new short[2], 128, REMAP, OFFSET, STRIDE, 3, address),
            // an index read as unsigned 16 bits
            () -> rgb.copyColours(HSL, TRANSPARENCY, null, 128, new short[] {0, -1, 0}, OFFSET, STRIDE, 3, address),
            // a texture id past the metrics (3 textures)
            () -> rgb.copyColours(HSL, TRANSPARENCY, new short[] {0, 3, -1}, 128, REMAP, OFFSET, STRIDE, 3, address),
            () -> rgb.copyLighting(HSL, TRANSPARENCY, new short[] {0, 1, -2}, nx, nx, nx, m, 128, 1, REMAP,
                    OFFSET, STRIDE, 3, address),
            // per-vertex arrays shorter than count
            () -> rgb.copyLighting(HSL, TRANSPARENCY, null, nx, nx, new short[2], m, 128, 1, REMAP,
                    OFFSET, STRIDE, 3, address),
            () -> rgb.copyNormals(nx, nx, nx, new byte[2], 1, 1, OFFSET, STRIDE, 3, address),
            () -> rgb.copyTexCoords(new float[3], new float[1], OFFSET, STRIDE, 3, address),
            () -> rgb.initTextureMetrics(3, (byte) 1, (byte) 1),
            () -> rgb.initTextureMetrics(-1, (byte) 1, (byte) 1),
        };
        for (Executable call : calls) assertRaises(ArrayIndexOutOfBoundsException.class, call);
        assertRaises(NullPointerException.class,
                () -> rgb.copyPositions(new int[3], null, new int[3], REMAP, OFFSET, STRIDE, 3, address));
        assertRaises(NullPointerException.class,
                () -> rgb.copyColours(HSL, TRANSPARENCY, null, 128, null, OFFSET, STRIDE, 3, address));
        assertRaises(IllegalArgumentException.class,
                () -> rgb.copyTexCoords(new float[3], new float[3], OFFSET, STRIDE, 3, 0L));
        assertGuards(0, 0);
        // The record is still usable and its metrics unchanged.
        rgb.copyColours(HSL, TRANSPARENCY, new short[] {0, 1, 2}, 128, REMAP, OFFSET, STRIDE, 3, address);
        assertEquals(0xEFFFFAFA, memory.getInt(at(0, 0)));
    }

    @Test
    void aRecordThatIsGoneRaisesAndASecondReleaseDoesNothing() {
        NativeInterface gone = new NativeInterface();
        short[] nx = new short[1];
        Executable[] calls = {
            () -> gone.setAmbient(1), () -> gone.setSunColour(1, 1, 1, 1, 1), () -> gone.setSunDirection(1, 0, 0),
            () -> gone.initTextureMetrics(0, (byte) 1, (byte) 1),
            () -> gone.copyColours(HSL, TRANSPARENCY, null, 128, REMAP, OFFSET, STRIDE, 1, address),
            () -> gone.copyLighting(HSL, TRANSPARENCY, null, nx, nx, nx, new byte[1], 128, 1, REMAP,
                    OFFSET, STRIDE, 1, address),
        };
        for (int round = 0; round < 2; round++) {  // never made, then made and released
            for (Executable call : calls) assertRaises(IllegalStateException.class, call);
            gone.release();
            assertEquals(0L, gone.peer);
            gone.init(1, false);
            gone.release();
            assertEquals(0L, gone.peer);
        }
        // The copies that need no record work on any object.
        gone.copyTexCoords(new float[] {1}, new float[] {2}, OFFSET, STRIDE, 1, address);
        assertEquals(1f, memory.getFloat(at(0, 0)));
        // A negative texture count cannot be allocated: the record is refused.
        gone.init(-1, false);
        assertEquals(0L, gone.peer);
        assertRaises(IllegalStateException.class, () -> gone.setAmbient(0));
    }

    @Test
    void initAgainReleasesTheRecordTheObjectHeld() {
        final long metricsBytes = 2L << 26;  // 2^26 textures of two bytes
        NativeInterface again = new NativeInterface();
        Remaking.assertNothingLeftBehind("init", metricsBytes, () -> again.init(1 << 26, false));
        // A refused record too: the one held goes first.
        long before = HeapHooks.allocatedBytes();
        again.init(-1, false);
        assertEquals(0L, again.peer);
        assertTrue(HeapHooks.allocatedBytes() < before - metricsBytes / 2, "the held record was freed");
    }
}
