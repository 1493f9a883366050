package testhooks;

/**
 * Natives of a test-only library that work on the native records the renderer
 * made: the callbacks of a context reached through its Java object, and the
 * links between render states and contexts.
 */
public final class ContextHooks {
    static { System.load(System.getProperty("project.build") + "/tests/java/canvas/libcanvastesthooks.so"); }

    private ContextHooks() {}

    public static native boolean requestTextureInfo(Object context, short id);
    public static native boolean requestTexture(Object context, short id);
    public static native Object createJavaObject(Object context);
    public static native void requestSpace(Object context);

    /** The context a render state is linked to (0 when detached). */
    public static native long contextOf(long renderState);
    /** Whether the render state is in its context's list. */
    public static native boolean linked(long renderState);
    /** The first render state of a context's list, 0 when it is empty. */
    public static native long firstState(long context);
    public static native boolean contextValid(long context);
}
