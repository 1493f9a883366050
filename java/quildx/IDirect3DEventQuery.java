package quildx;

/** An event query: issued, then polled until the device has reached it. */
public final class IDirect3DEventQuery {
    private IDirect3DEventQuery() {}

    // ---- natives (quildx/jni/object_natives.cpp) ----
    public static native int Issue(long query);
    /** 0 once reached, 1 while not yet, a failure code otherwise. */
    public static native int IsSignaled(long query);
}
