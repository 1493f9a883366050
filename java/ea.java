/** A glyph set whose non-zero image bytes are ink, drawn by the colour's alpha. Holds "nativeid". */
public class ea {
    static { Libraries.rastel(); }

    public long nativeid;

    /** Builds the set in the pool; the first argument is not read. */
    public native void X(int unused, fa pool, byte[][] images, int[] widths, int[] heights, int[] xOffsets,
            int[] yOffsets);
    public native void o();
    public native void HA(int glyph, int x, int y, int colour, int unused);
    public native void oa(int glyph, int x, int y, int colour, int unused, ua mask, int maskX, int maskY);
    public native void ua(int glyph, int x, int y, int colour, int unused);
}
