/**
 * A memory pool: the arena in which the renderer keeps the variable-size data
 * of models, terrain, glyph sets and span masks. Holds "nativeid".
 */
public class fa {
    static { Libraries.rastel(); }

    public long nativeid;

    // ---- natives (rastel/canvas/memorypool_natives.cpp) ----
    /** Makes the pool for the current render context; the first argument is not read. */
    public native void U(int unused, int capacity);

    /** Destroys the pool; the argument is not read. */
    public native void o(int unused);

    /** Releases the pool's storage. */
    public native void a();

    /** Does nothing. */
    public native void oa();
}
