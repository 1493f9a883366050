package testhooks;

/**
 * Reads grounds, shadows and pools by handle, and reaches the renderer's C++
 * height exports, which the JVM cannot bind by name.
 */
public final class GroundHooks {
    static { System.load(System.getProperty("project.build") + "/tests/java/ground/libgroundtesthooks.so"); }

    private GroundHooks() {}

    private static String rastel() { return System.getProperty("rastel.lib"); }

    /** Whether the loaded librastel.so exports both height queries under their C++ names. */
    public static boolean exported() { return exported(rastel()); }

    /** SSEGROUND_GETH(env, ground, row, column). */
    public static int getH(Object ground, int row, int column) { return getH(rastel(), ground, row, column); }

    /** SSEGROUND_GETAVH(env, ground, x, z). */
    public static int getAVH(Object ground, int x, int z) { return getAVH(rastel(), ground, x, z); }

    /** width, height, tilesize, flags, 1 when the ground's invariants hold. */
    public static native int[] ints(long ground);

    /** Shade byte of vertex (x, z), -1 once the shades are released. */
    public static native int shade(long ground, int x, int z);

    /** Stored height of vertex (x, z). */
    public static native int height(long ground, int x, int z);

    /** The flags of tile (x, z), -1 for an empty slot. */
    public static native int tileFlags(long ground, int x, int z);

    /** The colour of the complex tile (x, z). */
    public static native int tileColour(long ground, int x, int z);

    /** The ground-wide shadow map, border included, or null without one. */
    public static native byte[] shadowMap(long ground);

    /** A shadow's width, height, then its bytes row by row. */
    public static native int[] shadow(long shadow);

    /** Bytes held by the pool's blocks. */
    public static native long poolBytes(long pool);

    private static native boolean exported(String library);
    private static native int getH(String library, Object ground, int row, int column);
    private static native int getAVH(String library, Object ground, int x, int z);
}
