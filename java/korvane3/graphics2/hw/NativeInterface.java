package korvane3.graphics2.hw;

/**
 * Vertex fill for the hardware renderer: writes vertex attributes into native
 * vertex memory named by address. The native record is kept in "peer".
 */
public class NativeInterface {
    public long peer;

    // ---- natives (gorvin/nativeinterface_natives.cpp) ----
    public native void init(int textureCount, boolean bgr);

    public native void initTextureMetrics(int texture, byte blend, byte brighten);

    public native void setAmbient(float ambient);

    public native void setSunColour(float first, float second, float third, float frontScale, float backScale);

    public native void setSunDirection(float x, float y, float z);

    public native void copyPositions(int[] x, int[] y, int[] z, short[] indices,
                                     int offset, int stride, int count, long address);

    public native void copyColours(short[] hsl, byte[] transparency, short[] textures, int lightness,
                                   short[] indices, int offset, int stride, int count, long address);

    public native void copyLighting(short[] hsl, byte[] transparency, short[] textures,
                                    short[] nx, short[] ny, short[] nz, byte[] magnitudes,
                                    int lightness, int scaleDivisor, short[] indices,
                                    int offset, int stride, int count, long address);

    public native void copyNormals(short[] nx, short[] ny, short[] nz, byte[] magnitudes,
                                   float scale, float defaultScale, int offset, int stride, int count, long address);

    public native void copyTexCoords(float[] u, float[] v, int offset, int stride, int count, long address);

    public native void release();
}
