package testhooks;

/** Reads the camera and lighting settings of a render context record. */
public final class ViewHooks {
    static { System.load(System.getProperty("project.build") + "/tests/java/canvas/libcanvastesthooks.so"); }

    private ViewHooks() {}

    /** sundirection x, y, z, sunlit, sunback, ambient, fogdistance, heightblendoffset,
     *  heightblendscale, light 0 x, y, z, light 0 attenuation, viewmatrix[14], projectionmatrix[5]. */
    public static native float[] floats(long context);

    /** suncolour r, g, b, shadowslopex, shadowslopez, shadowshift, lightcount, light 0 colour,
     *  fogcolour, savedfogcolour, heightblendenabled. */
    public static native int[] ints(long context);

    /** The context's memory pool pointer. */
    public static native long pool(long context);
}
