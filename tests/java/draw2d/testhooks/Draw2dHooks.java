package testhooks;

/** Reaches the renderer's C++ export Java_ga_m, which the JVM cannot bind by name. */
public final class Draw2dHooks {
    static { System.load(System.getProperty("project.build") + "/tests/java/draw2d/libdraw2dtesthooks.so"); }

    private Draw2dHooks() {}

    private static String rastel() { return System.getProperty("rastel.lib"); }

    /** Whether the loaded librastel.so exports Java_ga_m under its C++ name. */
    public static boolean exported() { return exported(rastel()); }

    /** ga.m(null, null, x, y, width, height, opaque) on the given sprite object. */
    public static void makeFromTarget(Object sprite, int x, int y, int width, int height, boolean opaque) {
        makeFromTarget(rastel(), sprite, x, y, width, height, opaque);
    }

    private static native boolean exported(String library);
    private static native void makeFromTarget(String library, Object sprite, int x, int y, int width, int height,
                                              boolean opaque);
}
