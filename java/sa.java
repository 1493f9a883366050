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
    public static native void f(long state, float x0, float y0, float x1, float y1, float x2, float y2,
                                int colour0, int colour1, int colour2);
    public static native void I(long state, int unused1, int x0, int y0, int x1, int y1, int colour, int width,
                                int unused2);

    // ---- model draw ----
    public static native void fa(long state, long model, float[] transform, int[] extent, int unused);

    // ---- model queries and light sharing ----
    public static native boolean h(long state, long model, int x, int y, float[] matrix, boolean boxonly);
    public static native void L(long state, long model, int[] out, float[] matrix);
    public static native void ia(long state, long a, long b, int dx, int dy, int dz, int unused);

    // ---- ground draws, the ground as a long handle (rastel/ground/groundrender_natives.cpp: ka;
    // rastel/ground/topdown_natives.cpp: oa) ----
    public static native void ka(long state, long ground, int row, int column);
    public static native void oa(long state, long ground, int x0, int y0, int scale, int firstRow, int firstColumn,
                                 int endRow, int endColumn, byte[][] visible);

    // ---- point sprites ----
    /** Positions in 1/4096 world units (three ints a point); texture id -1 draws a circle. */
    public native void J(long state, int unused, int[] positions, int[] colours, int[] sizes, short[] ids, int count);
}
