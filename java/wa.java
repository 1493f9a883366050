/** A glyph set whose image bytes index a palette. Holds "nativeid". */
public class wa {
    static { Libraries.rastel(); }

    public long nativeid;

    /** Builds the set in the pool; the first argument is not read. */
    public native void r(int unused, fa pool, byte[][] images, int[] palette, int[] widths, int[] heights,
            int[] xOffsets, int[] yOffsets);
    public native void o();
    /** Draws a glyph in its palette, or flat in the colour. */
    public native void HA(int glyph, int x, int y, int colour, boolean flat);
    public native void OA(int glyph, int x, int y, int colour, boolean flat, ua mask, int maskX, int maskY);
    public native void ua(int glyph, int x, int y, int colour, boolean flat);
}
