package tavrin2hooks;

import java.awt.Component;

/** Natives of the test-only library that reach tavrin's plain exports and the X server. */
public final class Tavrin2Hooks {
    static {
        System.load(System.getProperty("tavrin.lib"));
        System.load(System.getProperty("project.build") + "/tests/java/tavrin2/libtavrin2testhooks.so");
    }

    private Tavrin2Hooks() {}

    /** getWindowHandle of the component, called as a linking native library calls it. */
    public static native long windowHandle(Component component);

    /** The component's drawable as JAWT reports it; -1 when JAWT gives none. */
    public static native long jawtDrawable(Component component);

    /** {width, height} of an X window, asked of the X server; null when it knows no such window. */
    public static native int[] windowSize(long window);
}
