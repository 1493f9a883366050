import static org.junit.jupiter.api.Assertions.*;

import java.nio.ByteBuffer;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import tavrin.memory.DirectBufferHelper;
import tavrin.memory.NativeBuffer;
import tavrin.memory.Stream;

/** Raw-memory natives against direct buffers, and the two bit helpers of Stream. */
class TavrinRawMemoryTest {
    @BeforeAll
    static void load() {
        Libraries.tavrin();
    }

    @Test
    void lowByteAndRawFloatBits() {
        assertEquals((byte) 0x34, Stream.getLSB(0x1234));
        assertEquals((byte) -1, Stream.getLSB(-1));
        assertEquals((byte) -128, Stream.getLSB(0x7F80));
        assertEquals(0x3F800000, Stream.floatToRawIntBits(1.0f));
        assertEquals(0x80000000, Stream.floatToRawIntBits(-0.0f));
        for (int nan : new int[] {0x7FC01234, 0xFFC00001, 0x7F800001}) {
            assertEquals(nan, Stream.floatToRawIntBits(Float.intBitsToFloat(nan)));
        }
    }

    @Test
    void directBufferAddressesAndOthers() {
        ByteBuffer direct = ByteBuffer.allocateDirect(16);
        assertNotEquals(0, DirectBufferHelper.getDirectBufferAddress(direct));
        assertEquals(0, DirectBufferHelper.getDirectBufferAddress(ByteBuffer.allocate(16)));
        assertEquals(0, DirectBufferHelper.getDirectBufferAddress(null));
    }

    @Test
    void putAndGetMoveTheGivenRegions() {
        ByteBuffer direct = ByteBuffer.allocateDirect(16);
        long address = DirectBufferHelper.getDirectBufferAddress(direct);
        NativeBuffer.put(address, new byte[] {9, 1, 2, 3, 9}, 1, 5, 3);
        byte[] expected = new byte[16];
        expected[5] = 1; expected[6] = 2; expected[7] = 3;
        byte[] seen = new byte[16];
        direct.get(0, seen);
        assertArrayEquals(expected, seen);

        byte[] back = {7, 7, 7, 7, 7};
        NativeBuffer.get(address, back, 2, 4, 3);
        assertArrayEquals(new byte[] {7, 7, 0, 1, 2}, back);
        NativeBuffer.get(address, back, 5, 0, 0);
    }

    /** Array ranges outside the array are refused before any byte moves, both ways. */
    @ParameterizedTest
    @CsvSource({"-1, 2", "0, -1", "3, 3", "0, 6", "2147483647, 2", "6, 0"})
    void arrayRangesOutsideTheArrayAreRefused(int arrayOffset, int length) {
        ByteBuffer direct = ByteBuffer.allocateDirect(16);
        long address = DirectBufferHelper.getDirectBufferAddress(direct);
        byte[] array = {1, 2, 3, 4, 5};
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> NativeBuffer.put(address, array, arrayOffset, 0, length));
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> NativeBuffer.get(address, array, arrayOffset, 0, length));
        byte[] seen = new byte[16];
        direct.get(0, seen);
        assertArrayEquals(new byte[16], seen);
        assertArrayEquals(new byte[] {1, 2, 3, 4, 5}, array);
    }

    @Test
    void addressZeroAndNullArraysAreRefused() {
        byte[] array = new byte[4];
        assertThrows(IllegalArgumentException.class, () -> NativeBuffer.get(0, array, 0, 0, 4));
        assertThrows(IllegalArgumentException.class, () -> NativeBuffer.put(0, array, 0, 0, 4));
        long address = DirectBufferHelper.getDirectBufferAddress(ByteBuffer.allocateDirect(4));
        assertThrows(NullPointerException.class, () -> NativeBuffer.get(address, null, 0, 0, 4));
        assertThrows(NullPointerException.class, () -> NativeBuffer.put(address, null, 0, 0, 4));
    }
}
