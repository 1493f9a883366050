package quildx;

/** A volume texture's contents: depth slices of height packed rows. */
public final class IDirect3DVolumeTexture {
    private IDirect3DVolumeTexture() {}

    // ---- natives (quildx/jni/transfer_natives.cpp) ----
    public static native int Upload(long texture, int level, int x, int y, int z, int width, int height, int depth,
            int rowBytes, int flags, long data);
    public static native int Download(long texture, int level, int x, int y, int z, int width, int height,
            int depth, int rowBytes, int flags, long data);
}
