package testhooks;

/** Makes grounds of empty tiles and reads their point lights back. */
public final class GroundLightHooks {
    static { System.load(System.getProperty("project.build") + "/tests/java/ground/libgroundtesthooks.so"); }

    private GroundLightHooks() {}

    /** A flat ground with an empty tile in every slot, in an arena of its own. */
    public static native long make(int width, int height, int tileSize);

    public static native void destroy(long ground);

    /** id, intensity and colour of each light in use, oldest first. */
    public static native int[] lights(long ground);

    /** For each light of tile (x, z): id, mask, four corner strengths; empty without a record. */
    public static native int[] record(long ground, int x, int z);

    /** The ground's invariants hold. */
    public static native boolean valid(long ground);
}
