package tavrin.memory;

import java.nio.Buffer;

public final class DirectBufferHelper {
    private DirectBufferHelper() {}

    // ---- natives (tavrin/memory/rawmemory_natives.cpp) ----
    /** The native address of a direct buffer; 0 for any other object. */
    public static native long getDirectBufferAddress(Buffer buffer);
}
