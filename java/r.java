/** A glyph set whose image bytes are coverage: antialiased text. Holds "nativeid". */
public class r {
    static { Libraries.rastel(); }

    public long nativeid;

    /** Builds the set in the pool; the first argument is not read. */
    public native void D(int unused, fa pool, byte[][] images, int[] widths, int[] heights, int[] xOffsets,
            int[] yOffsets);
    public native void o();
    /** Draws a glyph (low 16 bits of the index, signed); the last argument is not read. */
    public native void HA(int glyph, int x, int y, int colour, int unused);
    public native void V(int glyph, int x, int y, int colour, int unused, ua mask, int maskX, int maskY);
    /** Draws a glyph turned a quarter counter-clockwise. */
    public native void ua(int glyph, int x, int y, int colour, int unused);
}
