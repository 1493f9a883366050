import java.lang.reflect.Array;
import java.nio.ByteBuffer;

/** Guards shared by the tables: what a call must leave as it was. */
final class SweepGuards {
    private SweepGuards() {}

    /** The array argument at `position`: only its first n elements may change. */
    static SweepRow.Guard firstElementsOnly(int position, int n) {
        return new SweepRow.Guard() {
            Object before;

            @Override
            public void prepare(Object[] args) {
                Object a = args[position];
                before = a != null && a.getClass().isArray() ? copy(a) : null;
            }

            @Override
            public String check(Object[] args, Object result, Throwable thrown) {
                if (before == null) return null;
                Object after = args[position];
                for (int i = n; i < Array.getLength(after); i++)
                    if (!Array.get(before, i).equals(Array.get(after, i))) return "wrote element " + i + " (past " + n + ")";
                return null;
            }
        };
    }

    private static Object copy(Object array) {
        int length = Array.getLength(array);
        Object out = Array.newInstance(array.getClass().getComponentType(), length);
        System.arraycopy(array, 0, out, 0, length);
        return out;
    }

    /** `guard` bytes after `size` bytes of a direct buffer, filled with 0x5A: none may change. */
    static SweepRow.Guard tailUnchanged(ByteBuffer memory, int size, int guard) {
        for (int i = 0; i < guard; i++) memory.put(size + i, (byte) 0x5A);
        return new SweepRow.Guard() {
            @Override
            public void prepare(Object[] args) {}

            @Override
            public String check(Object[] args, Object result, Throwable thrown) {
                for (int i = 0; i < guard; i++)
                    if (memory.get(size + i) != 0x5A) {
                        for (int k = 0; k < guard; k++) memory.put(size + k, (byte) 0x5A);
                        return "wrote into the guard bytes after the native memory";
                    }
                return null;
            }
        };
    }
}
