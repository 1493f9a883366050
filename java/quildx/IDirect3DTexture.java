package quildx;

/** A texture: contents copied through native memory at data (rowBytes per packed row), levels and mipmaps. */
public final class IDirect3DTexture {
    private IDirect3DTexture() {}

    // ---- natives (quildx/jni/object_natives.cpp, quildx/jni/transfer_natives.cpp) ----
    public static native int Upload(long texture, int level, int x, int y, int width, int height, int rowBytes,
            int flags, long data);
    public static native int Download(long texture, int level, int x, int y, int width, int height, int rowBytes,
            int flags, long data);
    /** The level's surface, 0 past the last level. */
    public static native long GetSurfaceLevel(long texture, int level);
    public static native void GenerateMipSubLevels(long texture);
}
