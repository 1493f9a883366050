/** The Java holder of a shadow byte map made by a model or a ground tile. Holds "nativeid". */
public class u {
    static { Libraries.rastel(); }

    public long nativeid;

    // ---- natives (rastel/canvas/shadow_natives.cpp) ----
    /** Destroys the shadow; the argument is not read. */
    public native void o(int unused);
}
