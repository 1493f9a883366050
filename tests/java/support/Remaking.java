import static org.junit.jupiter.api.Assertions.assertTrue;

import testhooks.HeapHooks;

/**
 * A constructor native called again on an object that holds a record frees
 * that record. After one construction, four more must leave the heap less
 * than one record larger; records of many megabytes stand out from what the
 * JVM's own threads allocate meanwhile.
 */
final class Remaking {
    private Remaking() {}

    static void assertNothingLeftBehind(String what, long recordBytes, Runnable construct) {
        construct.run();
        long before = HeapHooks.allocatedBytes();
        for (int i = 0; i < 4; i++) construct.run();
        long grown = HeapHooks.allocatedBytes() - before;
        assertTrue(grown < recordBytes, what + " kept " + grown + " more bytes over four constructions");
    }
}
