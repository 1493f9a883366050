package testhooks;

/**
 * Natives of a test-only library over the texture cache of a context that the
 * renderer made. Lookups take the given context as the current one, as the
 * renderer does for the newest context, so a miss calls back into Java.
 */
public final class TextureCacheHooks {
    static { System.load(System.getProperty("project.build") + "/tests/java/texturecache/libtexturecachetesthooks.so"); }

    private TextureCacheHooks() {}

    public static native boolean hasCache(Object context);
    public static native boolean cacheValid(Object context);

    /** The slot the cache returns for the id, -1 for none. */
    public static native int lookup(Object context, short id);
    /** Looks each id up within one native call; the slots, -1 for none. */
    public static native int[] lookupAll(Object context, short[] ids);
    /**
     * The description the cache returns for the id, null for none: colour, kind, type, grey blend,
     * brightness, u speed, v speed, optional, hidden, wrap u, wrap v (booleans as 0 or 1).
     */
    public static native int[] describe(Object context, short id);

    /** Texel (u, v) of a slot, and a texel of the whole store by index. */
    public static native int texel(Object context, int slot, int u, int v);
    public static native int storeTexel(Object context, int index);
    /** The four u lanes, then the four v lanes of a slot's scroll offsets. */
    public static native float[] scroll(Object context, int slot);
}
