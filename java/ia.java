import java.util.function.IntPredicate;

/**
 * The render context's Java object. Holds "nativeid" and the callbacks the
 * renderer makes on it; tests script the callbacks through the hook fields.
 */
public class ia {
    static { Libraries.rastel(); }

    public long nativeid;

    // Scripted callbacks (null: answer false / do nothing / return null).
    public IntPredicate onTextureRequest;      // sa(S)Z
    public IntPredicate onTextureDescription;  // IA(S)Z
    public Runnable onPoolFull;                // l()V
    public java.util.function.Supplier<Object> onNewShadow;  // U()Ljava/lang/Object;
    public int textureRequests, textureDescriptions, poolFullCalls, newShadowCalls;

    public boolean sa(short id) {
        textureRequests++;
        return onTextureRequest != null && onTextureRequest.test(id);
    }

    public boolean IA(short id) {
        textureDescriptions++;
        return onTextureDescription != null && onTextureDescription.test(id);
    }

    public void l() {
        poolFullCalls++;
        if (onPoolFull != null) onPoolFull.run();
    }

    public Object U() {
        newShadowCalls++;
        return onNewShadow != null ? onNewShadow.get() : null;
    }

    // ---- context lifetime and tables ----

    /** Creates a context bound to this object and makes it current; textureSource may be null. */
    public native void q(Object textureSource, int unused1, int unused2);
    /** Destroys this object's own context (not necessarily the current one). */
    public native void o(int unused);

    // ---- render target, viewport, clip, fills and read-back ----

    // ---- view, projection, fog, height blend, sun, lights ----

    // ---- texture cache ----
}
