package quildx;

/** A light record in native memory, filled member by member and passed to IDirect3DDevice.SetLight. */
public final class D3DLIGHT {
    private D3DLIGHT() {}

    // ---- natives (quildx/jni/light_natives.cpp) ----
    /** A zero-filled record. */
    public static native long Create();
    public static native void Destroy(long light);
    public static native void SetType(long light, int type);
    public static native void SetDiffuse(long light, float r, float g, float b, float a);
    public static native void SetSpecular(long light, float r, float g, float b, float a);
    public static native void SetAmbient(long light, float r, float g, float b, float a);
    public static native void SetPosition(long light, float x, float y, float z);
    public static native void SetDirection(long light, float x, float y, float z);
    public static native void SetRange(long light, float range);
    public static native void SetAttenuation(long light, float attenuation0, float attenuation1, float attenuation2);
    public static native void SetSpotParams(long light, float falloff, float theta, float phi);
}
