package quildx;

/** A cube texture's contents, face by face. */
public final class IDirect3DCubeTexture {
    private IDirect3DCubeTexture() {}

    // ---- natives (quildx/jni/transfer_natives.cpp) ----
    public static native int Upload(long texture, int face, int level, int x, int y, int width, int height,
            int rowBytes, int flags, long data);
    public static native int Download(long texture, int face, int level, int x, int y, int width, int height,
            int rowBytes, int flags, long data);
}
