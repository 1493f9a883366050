package testhooks;

/** A native of a test-only library: how much the process's heap holds. */
public final class HeapHooks {
    static { System.load(System.getProperty("project.build") + "/tests/java/support/libsupporttesthooks.so"); }

    private HeapHooks() {}

    /** Bytes allocated and not yet freed, by every thread of the process. */
    public static native long allocatedBytes();
}
