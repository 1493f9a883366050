package testhooks;

/** Natives of the test-only library over the Direct3D 9 stand-in that quildx links. */
public final class QuildxHooks {
    static { System.load(System.getProperty("project.build") + "/tests/java/quildx/libquildxtesthooks.so"); }

    private QuildxHooks() {}

    public static final int E_FAIL = 0x80004005, D3DERR_INVALIDCALL = 0x8876086C, D3DERR_NOTAVAILABLE = 0x8876086A,
            D3DERR_DEVICELOST = 0x88760868;

    /** One adapter with the default contents, available, no log, no failures. */
    public static native void reset();
    public static native void setAvailable(boolean available);
    public static native void startLog();
    /** The logged calls since startLog, as "Device.SetRenderState 137 1" (unsigned decimal arguments). */
    public static native String[] calls();
    public static native void failNext(String method, int result, int times);
    public static native void setQueryRounds(int rounds);
    public static native void setPitchAlignment(int bytes);
    public static native void addAdapter();
    /** Adapter 0's strings, byte for byte (cut to 512, 512 and 32 bytes, NUL-padded). */
    public static native void setAdapterStrings(byte[] driver, byte[] description, byte[] deviceName);
    /** Adapter 0's capabilities: every int member the FNV-1a hash of its name, every float from it. */
    public static native void fillCapsByName();

    public static native long deviceOf(long context);
    public static native int renderState(long device, int id);
    /** X, Y, Width, Height, and the bits of MinZ and MaxZ. */
    public static native int[] viewport(long device);
    public static native int refcount(long object);
    public static native long createIndexBuffer(long device);
    public static native void release(long object);

    /** The address of a direct buffer's memory. */
    public static native long address(java.nio.ByteBuffer buffer);
    /** A light record's Type and float members' bits, 26 words in order. */
    public static native int[] lightRecord(long light);
    /** The light the device holds at index, as lightRecord; null when none was set. */
    public static native int[] deviceLight(long device, int index);
    /** count registers from start; -1 for a component never set. */
    public static native float[] shaderConstants(long device, boolean pixel, int start, int count);
    public static native int[] shaderTokens(long shader);
    /** Elements of a declaration, end marker included. */
    public static native int declarationLength(long declaration);
    public static native int presents(long chain);

    public static int nameHash(String name) {
        int h = 0x811C9DC5;
        for (byte b : name.getBytes(java.nio.charset.StandardCharsets.US_ASCII)) h = (h ^ (b & 0xFF)) * 16777619;
        return h;
    }

    public static float nameFloat(String name) {
        return (float) Integer.remainderUnsigned(nameHash(name), 100000) + 0.5f;
    }
}
