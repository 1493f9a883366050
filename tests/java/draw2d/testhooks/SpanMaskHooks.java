package testhooks;

/** Natives of a test-only library that read a span mask by its native address. */
public final class SpanMaskHooks {
    static { System.load(System.getProperty("project.build") + "/tests/java/draw2d/libdraw2dtesthooks.so"); }

    private SpanMaskHooks() {}

    /** Start and end (exclusive) of every usable row with the mask's left edge at maskx. */
    public static native long[] spans(long mask, int maskx, boolean limitedByHeight);
    /** Width and height. */
    public static native int[] size(long mask);
}
