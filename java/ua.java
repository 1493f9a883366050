/** A span mask: one horizontal span per row, kept in a memory pool. Holds "nativeid". */
public class ua {
    static { Libraries.rastel(); }

    public long nativeid;

    // ---- natives (rastel/draw2d/spanmask_natives.cpp) ----
    /** Builds the mask in the pool from its rows' start columns and lengths; the first argument is not read. */
    public native void R(int unused, fa pool, int width, int height, int[] rowStarts, int[] rowLengths);

    /** Destroys the mask; the argument is not read. */
    public native void o(int unused);
}
