package testhooks;

/**
 * Natives of a test-only library that allocate blocks from the renderer's
 * memory pools the way its objects do. A handle is the address of a native
 * allocatedmemory, freed with free().
 */
public final class MemoryHooks {
    static { System.load(System.getProperty("project.build") + "/tests/java/canvas/libcanvastesthooks.so"); }

    private MemoryHooks() {}

    /** A block of the given bytes from the pool of an fa object, filled with a pattern. */
    public static native long allocate(Object pool, int bytes);
    /** The same from a pool named by its native address. */
    public static native long allocateFrom(long pool, int bytes);
    public static native void free(long handle);
    /** The handle holds its block, with the pattern intact. */
    public static native boolean intact(long handle);
    /** Block length; -1 for an empty handle. */
    public static native int length(long handle);
    public static native boolean dataIsNull(long handle);
    public static native boolean poolValid(Object pool);
    public static native int capacity(Object pool);
    /** While starved, a pool cannot grow. */
    public static native void starve(boolean starved);
    public static native long copyInts(int[] array, Object pool);
    public static native long copyShorts(short[] array, Object pool);
    /** The block's elements of 4 or 2 bytes. */
    public static native int[] elements(long handle, int bytes);
}
