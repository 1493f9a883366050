package quildx;

/**
 * A Direct3D 9 device reached through its device context (the first argument of every native). The cached
 * setters return 0 without a driver call when the request equals what the device last accepted.
 */
public final class IDirect3DDevice {
    private IDirect3DDevice() {}

    // ---- natives (quildx/jni/device_natives.cpp, quildx/jni/devicecontext_natives.cpp) ----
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

    // pass-through calls: interfaces come back as addresses (0 when Direct3D made none)
    public static native int TestCooperativeLevel(long context);
    public static native long GetSwapChain(long context, int index);
    public static native long GetRenderTarget(long context, int index);
    public static native long CreateRenderTarget(long context, int width, int height, int format, int multiSample,
            int multisampleQuality, boolean lockable);
    public static native int GetRenderTargetData(long context, long renderTarget, long destSurface);
    public static native long CreateDepthStencilSurface(long context, int width, int height, int format,
            int multiSample, int multisampleQuality, boolean discard);
    public static native long GetBackBuffer(long context, int swapChain, int backBuffer, int type);
    public static native long GetDepthStencilSurface(long context);
    public static native long CreateOffscreenPlainSurface(long context, int width, int height, int format, int pool);
    public static native int StretchRect(long context, long source, int sourceX, int sourceY, int sourceWidth,
            int sourceHeight, long dest, int destX, int destY, int destWidth, int destHeight, int filter);
    public static native long CreateVertexBuffer(long context, int length, int usage, int fvf, int pool);
    /** elementsAddress: native memory holding the elements, end marker included. */
    public static native long CreateVertexDeclaration(long context, long elementsAddress);
    public static native long CreateIndexBuffer(long context, int length, int usage, int format, int pool);
    public static native int DrawPrimitive(long context, int primitiveType, int startVertex, int primitiveCount);
    public static native int DrawIndexedPrimitive(long context, int primitiveType, int baseVertexIndex,
            int minVertexIndex, int numVertices, int startIndex, int primitiveCount);
    public static native long CreateTexture(long context, int width, int height, int levels, int usage, int format,
            int pool);
    public static native long CreateCubeTexture(long context, int edgeLength, int levels, int usage, int format,
            int pool);
    public static native long CreateVolumeTexture(long context, int width, int height, int depth, int levels,
            int usage, int format, int pool);
    /** The result sign-extended to a long. */
    public static native long UpdateTexture(long context, long sourceTexture, long destTexture);
    /** tokens must hold the end token 0x0000FFFF. */
    public static native long CreateVertexShader(long context, int[] tokens);
    public static native long CreatePixelShader(long context, int[] tokens);
    public static native int SetPixelShaderConstantF(long context, int startRegister, long dataAddress,
            int vector4fCount);
    public static native int SetVertexShaderConstantF(long context, int startRegister, long dataAddress,
            int vector4fCount);
    public static native long CreateEventQuery(long context);
    /** Clears the whole target. */
    public static native int Clear(long context, int flags, int colour, float z, int stencil);
    public static native int BeginScene(long context);
    public static native int EndScene(long context);
    /** matrix: at least 16 floats. */
    public static native int SetTransform(long context, int state, float[] matrix);
    /** light: a record from {@link D3DLIGHT#Create}. */
    public static native int SetLight(long context, int index, long light);
}
