package quildx;

/** A surface's contents. */
public final class IDirect3DSurface {
    private IDirect3DSurface() {}

    // ---- natives (quildx/jni/transfer_natives.cpp) ----
    public static native int Upload(long surface, int x, int y, int width, int height, int rowBytes, int flags,
            long data);
    public static native int Download(long surface, int x, int y, int width, int height, int rowBytes, int flags,
            long data);
}
