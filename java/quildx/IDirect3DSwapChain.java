package quildx;

/** A swap chain: its back buffers and presentation. */
public final class IDirect3DSwapChain {
    private IDirect3DSwapChain() {}

    // ---- natives (quildx/jni/object_natives.cpp) ----
    public static native long GetBackBuffer(long swapChain, int index, int type);
    public static native int Present(long swapChain, int flags);
}
