package quildx;

/**
 * A Direct3D 9 device reached through its device context (the first argument of every native). The cached
 * setters return 0 without a driver call when the request equals what the device last accepted.
 */
public final class IDirect3DDevice {
    private IDirect3DDevice() {}

    public static native void Destroy(long context);
    public static native int Reset(long context, Object presentParameters);
    /** A swap-chain handle, 0 when Direct3D refused, or -2147467259 (E_FAIL). */
    public static native long CreateAdditionalSwapChain(long context, Object presentParameters);
    /** Sets the index buffer through the cache, then draws. */
    public static native int DrawIndexedPrimitiveIB(long context, long indexBuffer, int primitiveType,
            int baseVertexIndex, int minVertexIndex, int numVertices, int startIndex, int primitiveCount);

    // cached setters
    public static native int SetRenderTarget(long context, int index, long surface);
    public static native int SetDepthStencilSurface(long context, long surface);
    public static native int SetStreamSource(long context, int stream, long vertexBuffer, int offsetInBytes,
            int stride);
    public static native int SetVertexDeclaration(long context, long declaration);
    public static native int SetIndices(long context, long indexBuffer);
    public static native int SetTexture(long context, int stage, long texture);
    public static native int SetTextureStageState(long context, int stage, int type, int value);
    public static native int SetPixelShader(long context, long shader);
    public static native int SetVertexShader(long context, long shader);
    public static native int SetScissorRect(long context, int left, int top, int right, int bottom);
    public static native int SetViewport(long context, int x, int y, int width, int height, float minZ,
            float maxZ);
    public static native int SetRenderState(long context, int state, int value);
    public static native int SetRenderStateb(long context, int state, boolean value);
    public static native int SetRenderStatef(long context, int state, float value);
    public static native int SetSamplerState(long context, int sampler, int type, int value);
    public static native int LightEnable(long context, int index, boolean enable);
}
