/**
 * A sprite: a rectangle of pixels inside transparent trims. Holds "nativeid";
 * every native but the creators takes the sprite as a long handle.
 */
public class ga {
    static { Libraries.rastel(); }

    public long nativeid;

    // ---- creation, destruction, queries, pixel copies (rastel/draw2d/sprite_natives.cpp) ----
    public native void OA(int unused, int width, int height);
    public native void R(int unused1, int[] pixels, int unused2, int scanline, int width, int height, boolean opaque);
    public native void ca(int unused1, int[] palette, byte[] indices, byte[] alpha, int unused2, int scanline,
                          int width, int height);
    public native void la(long handle, int unused);
    public native int t(long handle);
    public native int ka(long handle);
    public native int g(long handle);
    public native int F(long handle);
    public native void E(long handle, int offsetX, int offsetY, int padRight, int padBottom);
    public native void XA(long handle, int[] out);
    public native void JA(long handle, int x, int y, int width, int height, int[] data, int offset, int scanline);
    public native void B(long handle, int x, int y, int width, int height, int srcX, int srcY);
    public native void q(long handle, int x, int y, int channel);
    /** Exported as a C++ function, never as a JNI name: the JVM cannot bind it. */
    public native void m(Object unused1, Object unused2, int x, int y, int width, int height, boolean opaque);

    // ---- unscaled, tiled and masked blits (rastel/draw2d/blit_natives.cpp) ----
    public native void f(long handle, int x, int y, int colourOp, int colour, int blend);
    public native void ia(long handle, int x, int y, int width, int height, int colourOp, int colour, int blend);
    public native void L(long handle, int x, int y, long mask, int maskX, int maskY);

    // ---- scaled and depth-tested scaled blits (rastel/draw2d/blit_natives.cpp) ----
    public native void b(long handle, int x, int y, int width, int height, int colourOp, int colour, int blend,
                         int unused);
    public native void ZA(long handle, int x, int y, int z, int width, int height, int colourOp, int colour,
                          int blend, int unused);

    // ---- transformed and masked transformed blits (rastel/draw2d/blit_natives.cpp) ----
    public native void HA(long handle, float x0, float y0, float x1, float y1, float x2, float y2, int colourOp,
                          int colour, int blend, int unused);
    public native void pa(long handle, float x0, float y0, float x1, float y1, float x2, float y2, int unused,
                          long mask, int maskX, int maskY, boolean copy);
}
