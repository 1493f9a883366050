import java.util.function.IntPredicate;

/**
 * The render context's Java object. Holds "nativeid" and the callbacks the
 * renderer makes on it; tests script the callbacks through the hook fields.
 */
public class ia {
    static { Libraries.rastel(); }

    public long nativeid;

    // Scripted callbacks (null: answer false / do nothing / return null).
    public IntPredicate onTextureInfoRequest;  // sa(S)Z: a texture's description is missing
    public IntPredicate onTextureRequest;      // IA(S)Z: a texture's texels are missing
    public Runnable onPoolFull;                // l()V
    public java.util.function.Supplier<Object> onNewShadow;  // U()Ljava/lang/Object;
    public int textureInfoRequests, textureRequests, poolFullCalls, newShadowCalls;

    public boolean sa(short id) {
        textureInfoRequests++;
        return onTextureInfoRequest != null && onTextureInfoRequest.test(id);
    }

    public boolean IA(short id) {
        textureRequests++;
        return onTextureRequest != null && onTextureRequest.test(id);
    }

    public void l() {
        poolFullCalls++;
        if (onPoolFull != null) onPoolFull.run();
    }

    public Object U() {
        newShadowCalls++;
        return onNewShadow != null ? onNewShadow.get() : null;
    }

    // ---- context lifetime and tables (rastel/canvas/rendercontext_natives.cpp) ----

    /** Creates a context bound to this object and makes it current; textureSource may be null. */
    public native void q(Object textureSource, int unused1, int unused2);
    /** Destroys this object's own context (not necessarily the current one). */
    public native void o(int unused);

    // ---- render target, viewport, clip, fills and read-back (rastel/canvas/rendertarget_natives.cpp) ----

    /** Binds the canvas (cleared), or nothing for null or a destroyed canvas. */
    public native void n(c canvas);
    /** Binds a sprite's pixels and a depth target by handle; 0 for none. */
    public native void da(long sprite, long depthTarget);
    public native void a();
    public native void JA(int left, int top, int right, int bottom);
    public native void V(int left, int top, int right, int bottom);
    public native void TA(int[] clip);
    public native void W();
    public native void pa(int x, int y, int width, int height);
    public native void PA(int[] viewport);
    public native void UA(float minDepth, float maxDepth);
    public native void g(int dx, int dy);
    public native int[] Y(int x, int y, int width, int height);
    public native void xa(int x, int y, int width, int height, int[] pixels, int offset, int scansize);

    // ---- lines, circles, rectangle and span-mask fills (into the current context) (rastel/draw2d/fills_natives.cpp, rastel/draw2d/lines_natives.cpp) ----
    // Blend codes: 0 copy, 1 alphablend, 2 additive.
    public native void T(int x, int y, int length, int colour, int blend);
    public native void HA(int x, int y, int length, int colour, int blend);
    public native void B(int x0, int y0, int x1, int y1, int colour, int blend);
    public native void k(int x0, int y0, int x1, int y1, int colour, int blend, ua mask, int maskX, int maskY);
    public native void r(int x, int y, int width, int height, int colour, int blend);
    /** Bit 0: fill the target with the colour; bit 1: clear the depth. */
    public native void Z(int flags, int colour);
    public native void S(int cx, int cy, int radius, int colour, int blend);
    public native void EA(int colour, ua mask, int x, int y);

    // ---- view, projection, fog, height blend, sun, lights (rastel/canvas/view_natives.cpp) ----
    public native void BA(float[] viewMatrix);
    public native void AA(float[] projectionMatrix);
    public native void p(int colour, int distance, int unused);
    public native void RA(int offset, int colour, int range, int unused);
    public native void va(int offset, int colour, int range, int unused);
    public native void ra();
    public native void FA(int colour, float sunlit, float sunback, float x, float y, float z);
    public native void ka(float ambient);
    public native void E(int count, int[] lights, float[] intensities);
    public native void j(int shadowSize);
    public native void fa(fa pool);
    public native int H();
    public native int XA();
    public native int J();
    public native void c(boolean unused);
    public native void X();
    public native void KA(int a, int b, int c, int d, int e);
    public native void oa(int a, int b, int c, int d, int e, int f, int g, int h, int i);

    // ---- texture cache (rastel/canvas/texturecache/texture_natives.cpp) ----

    /**
     * Hands a texture to the current context's cache (into its least recently used slot):
     * 128 x 128 texels row by row, then its description's 19 values.
     */
    public native void na(short id, int[] texels, int colour, int kind, int type, int value4, int value5,
            boolean value6, int greyBlend, int brightness, int uSpeed, int vSpeed, boolean optional,
            boolean hidden, boolean value13, boolean wrapU, boolean wrapV, int value16, boolean value17,
            boolean value18, int value19);
    /** Hands a description without texels to the current context's cache. */
    public native void la(short id, int colour, int kind, int type, int value4, int value5,
            boolean value6, int greyBlend, int brightness, int uSpeed, int vSpeed, boolean optional,
            boolean hidden, boolean value13, boolean wrapU, boolean wrapV, int value16, boolean value17,
            boolean value18, int value19);
    /** Sets the scroll offsets of the textures drawn since the last call from the time. */
    public native void ca(int time);
}
