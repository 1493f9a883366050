/** A depth target: a float depth buffer bound beside a sprite or alone. */
public class o {
    static { Libraries.rastel(); }

    public long nativeid;

    // ---- depth target lifetime (rastel/canvas/depthtarget_natives.cpp) ----
    public native void ga(int width, int height);
    public native void UA(long handle, int unused);
}
