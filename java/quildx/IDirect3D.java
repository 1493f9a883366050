package quildx;

/** The Direct3D 9 object: adapters, capabilities, format checks and device contexts. Handles are addresses. */
public final class IDirect3D {
    private IDirect3D() {}

    // ---- natives (quildx/jni/devicecontext_natives.cpp, quildx/jni/direct3d_natives.cpp) ----
    public static native long Direct3DCreate();
    public static native int GetAdapterCount(long direct3D);
    /** Fills a {@link D3DADAPTER_IDENTIFIER9}-shaped object. */
    public static native int GetAdapterIdentifier(long direct3D, int adapter, int flags, Object identifier);
    /** Fills a {@link D3DCAPS9}-shaped object whose two shader-caps objects already exist. */
    public static native int GetDeviceCaps(long direct3D, int adapter, int deviceType, Object caps);
    public static native int GetAdapterDisplayMode(long direct3D, int adapter, Object mode);
    public static native int CheckDeviceType(long direct3D, int adapter, int deviceType, int adapterFormat,
            int backBufferFormat, boolean windowed);
    public static native int CheckDeviceFormat(long direct3D, int adapter, int deviceType, int adapterFormat,
            int usage, int resourceType, int checkFormat);
    public static native int CheckDepthStencilMatch(long direct3D, int adapter, int deviceType, int adapterFormat,
            int renderTargetFormat, int depthStencilFormat);
    public static native int CheckDeviceMultiSampleType(long direct3D, int adapter, int deviceType,
            int surfaceFormat, boolean windowed, int multiSampleType);
    /**
     * Creates a device and its state cache: the context handle, 0 when Direct3D refused, or
     * -2147467259 (E_FAIL) when the present parameters or a window cannot be read.
     */
    public static native long CreateDeviceContext(long direct3D, int adapter, int deviceType,
            java.awt.Component focusWindow, int behaviorFlags, Object presentParameters);
}
