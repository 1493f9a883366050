/** Rectangle copies between a context's bound target and a sprite or depth target; holds no native object. */
public class xa {
    static { Libraries.rastel(); }

    // ---- copies (rastel/draw2d/rectcopy_natives.cpp) ----
    /** Target to sprite and/or depth target. */
    public static native void l(long context, long sprite, long depthTarget, int srcX, int srcY, int width,
                                int height, int dstX, int dstY, boolean colour, boolean depth);
    /** Sprite and/or depth target to target. */
    public static native void BA(long context, long sprite, long depthTarget, int srcX, int srcY, int width,
                                 int height, int dstX, int dstY, boolean colour, boolean depth);
}
