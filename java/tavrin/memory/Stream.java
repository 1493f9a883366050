package tavrin.memory;

public final class Stream {
    private Stream() {}

    // ---- natives (tavrin/memory/rawmemory_natives.cpp) ----
    /** The low 8 bits of value. */
    public static native byte getLSB(int value);

    /** The IEEE single-precision bit pattern of value. */
    public static native int floatToRawIntBits(float value);
}
