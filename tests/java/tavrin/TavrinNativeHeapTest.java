import static org.junit.jupiter.api.Assertions.*;

import java.util.Arrays;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import tavrin.memory.heap.NativeHeap;

/** The natives of tavrin.memory.heap.NativeHeap through the JVM, with their exact messages. */
class TavrinNativeHeapTest {
    private NativeHeap heap;

    @BeforeAll
    static void load() { Libraries.tavrin(); }

    @BeforeEach
    void makeHeap() {
        heap = new NativeHeap();
        heap.allocateHeap(100);
        assertNotEquals(0L, heap.peer);
    }

    @AfterEach
    void freeHeap() { heap.deallocateHeap(); }

    private static byte[] bytes(int n, int first) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; i++) b[i] = (byte) (first + i);
        return b;
    }

    private static void assertRaises(Class<? extends Throwable> type, String message, Executable call) {
        Throwable t = assertThrows(Throwable.class, call);
        assertEquals(type, t.getClass());
        assertEquals(message, t.getMessage());
    }

    @Test
    void putAndGetCopyBetweenBufferAndArrayAtTheirOffsets() {
        int a = heap.allocateBuffer(16, true);
        int b = heap.allocateBuffer(16, true);
        assertEquals(a + 1, b);
        heap.put(b, bytes(10, 1), 2, 4, 6);  // array[2..8) -> buffer[4..10)
        byte[] out = new byte[16];
        heap.get(b, out, 0, 0, 16);
        assertArrayEquals(new byte[] {0, 0, 0, 0, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0}, out);
        byte[] part = new byte[5];
        heap.get(b, part, 1, 5, 3);  // buffer[5..8) -> array[1..4)
        assertArrayEquals(new byte[] {0, 4, 5, 6, 0}, part);
        heap.get(a, out, 0, 0, 16);
        assertArrayEquals(new byte[16], out, "zeroed and untouched");
        heap.put(b, new byte[0], 0, 16, 0);  // empty range at the end
    }

    @Test
    void addressesAreWholePointersThatFollowCompaction() {
        int first = heap.allocateBuffer(30, false);
        int second = heap.allocateBuffer(30, false);
        int third = heap.allocateBuffer(30, false);
        heap.put(second, bytes(30, 40), 0, 0, 30);
        heap.put(third, bytes(30, 80), 0, 0, 30);
        long base = heap.getBufferAddress(first);
        assertEquals(base + 30, heap.getBufferAddress(second));
        heap.deallocateBuffer(first);
        assertEquals(0L, heap.getBufferAddress(first));
        int fourth = heap.allocateBuffer(40, true);  // does not fit at the end: compacts
        assertEquals(base, heap.getBufferAddress(second));
        assertEquals(base + 30, heap.getBufferAddress(third));
        assertEquals(base + 60, heap.getBufferAddress(fourth));
        byte[] out = new byte[30];
        heap.get(second, out, 0, 0, 30);
        assertArrayEquals(bytes(30, 40), out);
        heap.get(third, out, 0, 0, 30);
        assertArrayEquals(bytes(30, 80), out);

        // copy works on the very addresses Java holds: the whole 64-bit value.
        NativeHeap.copy(heap.getBufferAddress(fourth) + 5, heap.getBufferAddress(third), 30);
        byte[] copied = new byte[40];
        heap.get(fourth, copied, 0, 0, 40);
        assertArrayEquals(bytes(30, 80), Arrays.copyOfRange(copied, 5, 35));
        assertEquals(0, copied[4]);
        assertEquals(0, copied[35]);
    }

    @Test
    void copyHandlesOverlapAndIgnoresLengthsBelowOne() {
        int id = heap.allocateBuffer(20, true);
        heap.put(id, bytes(10, 1), 0, 0, 10);
        long address = heap.getBufferAddress(id);
        NativeHeap.copy(address + 3, address, 10);  // overlapping, forward
        byte[] out = new byte[20];
        heap.get(id, out, 0, 0, 20);
        assertArrayEquals(new byte[] {1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0, 0}, out);
        NativeHeap.copy(address, address + 3, 10);  // overlapping, backward
        heap.get(id, out, 0, 0, 20);
        assertArrayEquals(bytes(10, 1), Arrays.copyOf(out, 10));
        NativeHeap.copy(address, address + 10, -5);
        NativeHeap.copy(0L, 0L, -1);
        NativeHeap.copy(0L, 0L, 0);
        heap.get(id, out, 0, 0, 20);
        assertArrayEquals(bytes(10, 1), Arrays.copyOf(out, 10));
    }

    @Test
    void unknownOrFreedIdsRaiseUnrecognisedBufferId() {
        int id = heap.allocateBuffer(8, true);
        heap.deallocateBuffer(id);
        heap.deallocateBuffer(id);  // second time: nothing
        for (int bad : new int[] {id, id + 1000, -1}) {
            assertRaises(RuntimeException.class, "Unrecognised buffer ID", () -> heap.get(bad, new byte[8], 0, 0, 8));
            assertRaises(RuntimeException.class, "Unrecognised buffer ID", () -> heap.put(bad, new byte[8], 0, 0, 8));
            assertEquals(0L, heap.getBufferAddress(bad));
        }
    }

    @Test
    void rangesOutsideTheBufferOrTheArrayMoveNothing() {
        int id = heap.allocateBuffer(8, true);
        heap.put(id, bytes(8, 1), 0, 0, 8);
        byte[] array = bytes(8, 50);
        int[][] ranges = { // arrayOffset, bufferOffset, length
            {0, 1, 8}, {0, 8, 1}, {0, -1, 2}, {0, 0, -1}, {0, Integer.MAX_VALUE, 2},
            {1, 0, 8}, {-1, 0, 2}, {8, 0, 1}, {Integer.MAX_VALUE, 0, 2},
        };
        for (int[] r : ranges) {
            String what = Arrays.toString(r);
            Throwable g = assertThrows(Throwable.class, () -> heap.get(id, array, r[0], r[1], r[2]), what);
            assertEquals(ArrayIndexOutOfBoundsException.class, g.getClass(), what);
            Throwable p = assertThrows(Throwable.class, () -> heap.put(id, array, r[0], r[1], r[2]), what);
            assertEquals(ArrayIndexOutOfBoundsException.class, p.getClass(), what);
        }
        assertThrows(NullPointerException.class, () -> heap.get(id, null, 0, 0, 1));
        assertThrows(NullPointerException.class, () -> heap.put(id, null, 0, 0, 1));
        assertArrayEquals(bytes(8, 50), array);
        byte[] out = new byte[8];
        heap.get(id, out, 0, 0, 8);
        assertArrayEquals(bytes(8, 1), out);
    }

    @Test
    void requestsThatCannotFitRaiseOutOfMemoryError() {
        int before = heap.allocateBuffer(0, false);
        for (int size : new int[] {101, -1, Integer.MIN_VALUE, Integer.MAX_VALUE}) {
            assertRaises(OutOfMemoryError.class, null, () -> heap.allocateBuffer(size, true));
        }
        assertEquals(before + 1, heap.allocateBuffer(100, false), "failures used no ID");
    }

    @Test
    void aHeapThatIsGoneRaisesInsteadOfUsingFreedMemory() {
        NativeHeap gone = new NativeHeap();
        Executable[] calls = {
            () -> gone.allocateBuffer(4, true), () -> gone.getBufferAddress(0),
            () -> gone.get(0, new byte[1], 0, 0, 1), () -> gone.put(0, new byte[1], 0, 0, 1),
            () -> gone.deallocateBuffer(0),
        };
        for (int round = 0; round < 2; round++) {  // never made, then made and deallocated
            for (Executable call : calls) {
                assertRaises(IllegalStateException.class, "NativeHeap has no native heap", call);
            }
            gone.deallocateHeap();  // nothing to free: nothing happens
            assertEquals(0L, gone.peer);
            gone.allocateHeap(10);
            assertNotEquals(0L, gone.peer);
            gone.allocateBuffer(4, true);
            gone.deallocateHeap();
            assertEquals(0L, gone.peer, "deallocateHeap clears peer");
        }
    }

    @Test
    void heapsShareOneNumbering() {
        NativeHeap other = new NativeHeap();
        other.allocateHeap(16);
        try {
            int a = heap.allocateBuffer(4, true);
            int b = other.allocateBuffer(4, true);
            int c = heap.allocateBuffer(4, true);
            assertEquals(a + 1, b);
            assertEquals(b + 1, c);
            assertEquals(0L, heap.getBufferAddress(b));
            assertRaises(RuntimeException.class, "Unrecognised buffer ID", () -> heap.get(b, new byte[4], 0, 0, 4));
        } finally {
            other.deallocateHeap();
        }
    }
}
