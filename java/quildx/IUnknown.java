package quildx;

/** Reference counting of every Direct3D object Java holds a handle of. */
public final class IUnknown {
    private IUnknown() {}

    // ---- natives (quildx/jni/unknown_natives.cpp) ----
    /** The new reference count. */
    public static native int AddRef(long object);
    /** The new reference count; at 0 the handle is dead. */
    public static native int Release(long object);
}
