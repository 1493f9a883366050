package quildx;

/** A index buffer's contents, and its lock for writing in place. */
public final class IDirect3DIndexBuffer {
    private IDirect3DIndexBuffer() {}

    // ---- natives (quildx/jni/transfer_natives.cpp) ----
    public static native int Upload(long buffer, int offset, int size, int flags, long data);
    public static native int Download(long buffer, int offset, int size, int flags, long data);
    /** The locked range's address, valid until Unlock; 0 on failure. */
    public static native long Lock(long buffer, int offset, int size, int flags);
    public static native int Unlock(long buffer);
}
