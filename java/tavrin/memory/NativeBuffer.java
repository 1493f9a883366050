package tavrin.memory;

/** Copies between raw native memory and Java byte arrays. The caller vouches for the native address. */
public final class NativeBuffer {
    private NativeBuffer() {}

    // ---- natives (tavrin/memory/rawmemory_natives.cpp) ----
    /** length bytes at address + addressOffset into array[arrayOffset...]. */
    public static native void get(long address, byte[] array, int arrayOffset, int addressOffset, int length);

    /** array[arrayOffset...] into length bytes at address + addressOffset. */
    public static native void put(long address, byte[] array, int arrayOffset, int addressOffset, int length);
}
