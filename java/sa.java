/** A render state: the work areas of the 3D draws, passed to the draws as a long handle. */
public class sa {
    static { Libraries.rastel(); }

    public long nativeid;

    // ---- render state lifetime ----
    public native void S(int unused1, int unused2, int unused3, int unused4, int unused5);
    public native void ua(long handle, int unused);
    public native void s(long unused);
    public native void da(long unused);

    // ---- screen primitives ----
}
