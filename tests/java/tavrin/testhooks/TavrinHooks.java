package testhooks;

import java.awt.Component;

/** Natives of the test-only library that reach tavrin's plain exports and the X server. */
public final class TavrinHooks {
    static {
        System.load(System.getProperty("tavrin.lib"));
        System.load(System.getProperty("project.build") + "/tests/java/tavrin/libtavrintesthooks.so");
    }

    private TavrinHooks() {}

    /** getWindowHandle of the component, called as a linking native library calls it. */
    public static native long windowHandle(Component component);

    /** The component's drawable as JAWT reports it; -1 when JAWT gives none. */
    public static native long jawtDrawable(Component component);

    /** {width, height} of an X window, asked of the X server; null when it knows no such window. */
    public static native int[] windowSize(long window);

    /** A new native peer of a class derived outside tavrin; its deletions are counted. */
    public static native long newNativeHeapPeer();
    public static native int destroyedNativeHeapPeers();

    /** A new COM object with one reference, made outside tavrin. */
    public static native long newCOMObject();
    /** COM objects alive in the process. */
    public static native long liveCOMObjects();

    /** tavrin's exported peer functions, called as a linking native library calls them. */
    public static native long getNativePeer(Object peer);
    public static native long getCOMPeer(Object peer);
    public static native void setNativePeer(Object peer, long pointer);
    public static native void setCOMPeer(Object peer, long pointer);
    public static native void setNativePointer(Object object, long pointer);

    /** The tree the diagnostics provider serves: 0 this machine's, 1 the test tree, 2 no provider. */
    public static native void installDxDiagTree(int kind);
}
