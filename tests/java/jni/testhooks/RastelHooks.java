package testhooks;

/** Natives of the test-only library that drive the renderer's JNI frame and pins. */
public final class RastelHooks {
    static { System.load(System.getProperty("project.build") + "/tests/java/jni/libjnitesthooks.so"); }

    private RastelHooks() {}

    /** Kinds of failure the body of a native can raise. */
    public static final int EXCEPTION = 0, RUNTIME = 1, NATIVE_ERROR = 2, OUT_OF_MEMORY = 3,
            NULL_POINTER = 4, ILLEGAL_ARGUMENT = 5, ILLEGAL_STATE = 6, INDEX = 7,
            FOREIGN = 8, BAD_ALLOC = 9, NONE = 10;

    public static native void raise(int kind, String text, int index, int length);
    public static native int raiseInt(int kind);
    public static native boolean raiseBoolean(int kind);
    public static native Object raiseObject(int kind);

    /** Writes 10, 20, 30, 40 through a pin of the given kind and mode. */
    public static native void writeElements(int[] array, boolean copyback);
    public static native void writeCritical(int[] array, boolean copyback);
    /** Pins both arrays critically, then fails with OutOfMemory "native(SIA)". */
    public static native void failWhilePinned(int[] first, float[] second);
    /** Length reported by each pin kind for the array (0 for null). */
    public static native int pinnedLength(int[] array, boolean critical);

    /** Sum of the elements, read through a pin of the given kind. */
    public static native long sumPinned(int[] array, boolean critical);

    public static native void setNativeId(Object holder, long pointer);
    public static native long getNativeId(Object holder);

    /** The MXCSR inside the frame, and the caller's as seen by a callback into Java. */
    public static native int mxcsrInside();
    public static native int mxcsrInCallback(Runnable callback);
}
