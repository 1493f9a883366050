
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Modifier;
import java.util.Arrays;
import java.util.SplittableRandom;

/**
 * Runs one table in this JVM: every hostile kind alone at every position, the
 * ordinary call on every receiver, then `calls` seeded random calls per row.
 * Prints "ROW name" before each row (so that a JNI warning can be placed),
 * "FAIL ..." for each call that broke its row, "UNBOUND name" for a row whose
 * native the library does not bind, and last "SWEEP table: N calls,
 * F failures". Exits 0 only without failures. Given "Class.sequence" instead
 * of a table, runs that one lifetime sequence (SweepSequences) the same way.
 *
 *   java SweepChild IaTable SEED CALLS
 *   java SweepChild ModelCopySequences.growthThrowsIntoItsOwnSpare
 */
public final class SweepChild {
    private static final int MAX_REPORTS_PER_ROW = 5;

    private final SweepTable table;
    private final SplittableRandom random;
    private int calls, failures, reported;

    private SweepChild(SweepTable table, long seed) {
        this.table = table;
        this.random = new SplittableRandom(seed);
    }

    public static void main(String[] args) {
        try {
            sweep(args);
        } catch (Throwable broken) {
            // The table itself broke: end now (windows would keep the JVM alive).
            broken.printStackTrace(System.out);
            System.out.println("FAIL the table broke: " + broken);
            System.out.flush();
            System.exit(2);
        }
    }

    private static void sweep(String[] args) throws Exception {
        if (args[0].contains(".")) {
            runSequence(args[0]);
            return;
        }
        SweepTable table = (SweepTable) Class.forName(args[0]).getDeclaredConstructor().newInstance();
        SweepChild sweep = new SweepChild(table, Long.parseLong(args[1]));
        int randomCalls = Integer.parseInt(args[2]);
        table.setUp();
        table.rows();
        for (String missing : table.uncovered()) {
            System.out.println("FAIL " + table.swept.getName() + "." + missing
                    + ": no row (add one to " + table.getClass().getSimpleName() + ")");
            sweep.failures++;
        }
        for (SweepRow row : table.rows) sweep.run(row, randomCalls);
        System.out.println("SWEEP " + table.getClass().getSimpleName() + ": " + sweep.calls + " calls, "
                + sweep.failures + " failures");
        System.out.flush();
        System.exit(sweep.failures == 0 ? 0 : 1);
    }

    private static void runSequence(String qualified) throws Exception {
        int dot = qualified.indexOf('.');
        SweepSequences owner = (SweepSequences) Class.forName(qualified.substring(0, dot)).getDeclaredConstructor()
                .newInstance();
        String name = qualified.substring(dot + 1);
        SweepSequences.Sequence body = owner.declared().get(name);
        if (body == null) throw new IllegalArgumentException("no sequence " + qualified);
        System.out.println("ROW " + qualified);
        System.out.flush();
        int failures = 0;
        try {
            body.run();
        } catch (Throwable broken) {
            broken.printStackTrace(System.out);
            System.out.println("FAIL " + qualified + ": " + broken);
            failures = 1;
        }
        System.out.println("SWEEP " + qualified + ": 1 calls, " + failures + " failures");
        System.out.flush();
        System.exit(failures);
    }

    /** A native the library does not bind (yet): its row is skipped, the README lists what is not there. */
    private static final class Unbound extends RuntimeException {
        Unbound() {
            super(null, null, false, false);
        }
    }

    private void run(SweepRow row, int randomCalls) throws Exception {
        System.out.println("ROW " + row.name());
        reported = 0;
        try {
            sweep(row, randomCalls);
        } catch (Unbound notthere) {
            System.out.println("UNBOUND " + row.name());
        }
    }

    private void sweep(SweepRow row, int randomCalls) throws Exception {
        Class<?>[] types = row.method.getParameterTypes();
        boolean isStatic = Modifier.isStatic(row.method.getModifiers());
        // Each hostile kind alone, the rest ordinary.
        for (int i = 0; i < types.length; i++) {
            for (Object hostile : table.hostileOf(row, i, types[i])) {
                table.restore();
                Object[] args = ordinaryArgs(row, types);
                args[i] = hostile;
                call(row, receiver(isStatic, 0), args);
            }
        }
        // The ordinary call on every receiver (never made, destroyed, ...).
        if (!isStatic) {
            int receivers = table.receivers().length;
            for (int r = 0; r < receivers; r++) {
                table.restore();
                call(row, receiver(false, r), ordinaryArgs(row, types));
            }
        }
        // Seeded random mixes; a native without parameters needs one call.
        int count = types.length == 0 && isStatic ? 1 : randomCalls;
        for (int n = 0; n < count; n++) {
            table.restore();
            Object[] args = new Object[types.length];
            for (int i = 0; i < types.length; i++) {
                Object[] pool = random.nextInt(3) == 0 ? table.hostileOf(row, i, types[i]) : null;
                if (pool == null || pool.length == 0) pool = table.ordinaryOf(row, i, types[i], random);
                args[i] = pool[random.nextInt(pool.length)];
            }
            call(row, receiver(isStatic, isStatic ? 0 : random.nextInt(table.receivers().length)), args);
        }
    }

    private Object receiver(boolean isStatic, int index) {
        return isStatic ? null : table.receivers()[index];
    }

    private Object[] ordinaryArgs(SweepRow row, Class<?>[] types) {
        Object[] args = new Object[types.length];
        for (int i = 0; i < types.length; i++) {
            Object[] pool = table.ordinaryOf(row, i, types[i], random);
            args[i] = pool[random.nextInt(pool.length)];
        }
        return args;
    }

    private void call(SweepRow row, Object receiver, Object[] args) {
        calls++;
        String described = describe(args);  // before the call: arrays may change
        if (row.guard != null) row.guard.prepare(args);
        Object result = null;
        Throwable thrown = null;
        try {
            result = row.method.invoke(receiver, args);
        } catch (InvocationTargetException e) {
            thrown = e.getCause();
        } catch (IllegalAccessException | IllegalArgumentException e) {
            thrown = new AssertionError("not callable: " + e);
        }
        String fault = null;
        if (thrown instanceof UnsatisfiedLinkError && !row.allowed.contains(thrown.getClass())) throw new Unbound();
        if (thrown != null && !row.allowed.contains(thrown.getClass()))
            fault = "undocumented " + thrown;
        try {
            if (fault == null && row.outcome != null) fault = row.outcome.check(args, result, thrown);
            if (fault == null && row.guard != null) fault = row.guard.check(args, result, thrown);
        } catch (RuntimeException | LinkageError broken) {
            fault = "its check broke: " + broken;
        }
        if (fault == null) return;
        failures++;
        if (reported++ < MAX_REPORTS_PER_ROW)
            System.out.println("FAIL " + row.name() + described + (receiver == null ? "" : " on " + receiver)
                    + ": " + fault);
    }

    static String describe(Object[] args) {
        StringBuilder out = new StringBuilder("(");
        for (int i = 0; i < args.length; i++) {
            if (i > 0) out.append(", ");
            Object a = args[i];
            if (a == null) out.append("null");
            else if (a.getClass().isArray()) out.append(a.getClass().getComponentType()).append('[')
                    .append(java.lang.reflect.Array.getLength(a)).append(']');
            else if (a instanceof Long l) out.append("0x").append(Long.toHexString(l));
            else out.append(a);
        }
        return out.append(')').toString();
    }
}
