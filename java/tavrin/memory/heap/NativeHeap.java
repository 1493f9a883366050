package tavrin.memory.heap;

/** A compacting native heap of numbered buffers; the native heap's pointer is kept in "peer". */
public class NativeHeap {
    public long peer;

    // ---- natives (tavrin/memory/heap/nativeheap_natives.cpp) ----
    public native void allocateHeap(int capacity);

    public native void deallocateHeap();

    public native int allocateBuffer(int size, boolean zero);

    public native long getBufferAddress(int id);

    public native void get(int id, byte[] array, int arrayOffset, int bufferOffset, int length);

    public native void put(int id, byte[] array, int arrayOffset, int bufferOffset, int length);

    public native void deallocateBuffer(int id);

    public static native void copy(long destination, long source, int length);
}
