/** A canvas: colour and depth buffers presented on an AWT component. */
public class c {
    static { Libraries.rastel(); }

    public long nativeid;

    // ---- canvas lifetime and presentation (rastel/canvas/canvas_natives.cpp) ----
    public native void ja(int unused, java.awt.Component component, int width, int height);
    public native void o(int unused);
    public native void xa(java.awt.Component component, int width, int height);
    public native void YA(int x, int y, int width, int height);
    public native void e(int x, int y, int width, int height, int dx, int dy);
}
