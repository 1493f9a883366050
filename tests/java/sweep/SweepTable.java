
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;
import java.util.function.Supplier;

/**
 * The rows of one Java class that declares natives. A table makes the live
 * objects its rows need (setUp), declares one row per native (rows), and
 * brings back what a call destroyed (restore, before every call).
 * A native that is a trusted-caller interface in the README is listed with
 * trusted() instead of a row; every other native must have a row.
 */
public abstract class SweepTable {
    final Class<?> swept;
    final List<SweepRow> rows = new ArrayList<>();
    final Set<String> trustedNames = new TreeSet<>();
    private final Set<Class<? extends Throwable>> defaults;
    private final Map<Class<?>, Supplier<Object[]>> ordinaryOfType = new HashMap<>();
    private final Map<Class<?>, Supplier<Object[]>> hostileOfType = new HashMap<>();
    private Supplier<Object[]> receivers = () -> new Object[] {null};

    /** The class whose natives this table sweeps, and the exceptions its natives document. */
    @SafeVarargs
    protected SweepTable(Class<?> swept, Class<? extends Throwable>... documented) {
        this.swept = swept;
        this.defaults = new java.util.HashSet<>();
        for (Class<? extends Throwable> kind : documented) defaults.add(kind);
    }

    protected void setUp() throws Exception {}

    /** Declares the rows; runs after setUp. */
    protected abstract void rows() throws Exception;

    /** Before every call: brings back the objects a previous call destroyed or unbound. */
    protected void restore() throws Exception {}

    /** The receivers of instance natives; the first is the ordinary one, the rest are tried too. */
    protected final void receivers(Supplier<Object[]> supplier) {
        receivers = supplier;
    }

    /** The ordinary values of a parameter type the built-ins do not cover (objects, handles). */
    protected final void ordinary(Class<?> type, Supplier<Object[]> supplier) {
        ordinaryOfType.put(type, supplier);
    }

    /** The hostile values of a type, in place of the built-in kinds. */
    protected final void hostile(Class<?> type, Supplier<Object[]> supplier) {
        hostileOfType.put(type, supplier);
    }

    /** The row of the native with this name (the class declares it once). */
    protected final SweepRow row(String name) {
        SweepRow row = new SweepRow(nativeNamed(name), defaults);
        rows.add(row);
        return row;
    }

    /** A trusted-caller interface (README): no row. */
    protected final void trusted(String name) {
        nativeNamed(name);
        trustedNames.add(name);
    }

    private Method nativeNamed(String name) {
        Method found = null;
        for (Method m : swept.getDeclaredMethods()) {
            if (!Modifier.isNative(m.getModifiers()) || !m.getName().equals(name)) continue;
            if (found != null) throw new IllegalStateException(name + " is overloaded");
            found = m;
        }
        if (found == null) throw new IllegalStateException(swept.getName() + " has no native " + name);
        found.setAccessible(true);
        return found;
    }

    /** The natives of the swept class with neither a row nor a trusted entry. */
    final List<String> uncovered() {
        Set<String> covered = new TreeSet<>(trustedNames);
        for (SweepRow row : rows) covered.add(row.method.getName());
        List<String> missing = new ArrayList<>();
        for (Method m : swept.getDeclaredMethods())
            if (Modifier.isNative(m.getModifiers()) && !covered.contains(m.getName())) missing.add(m.getName());
        return missing;
    }

    Object[] receivers() {
        return receivers.get();
    }

    Object[] ordinaryOf(SweepRow row, int index, Class<?> type, java.util.SplittableRandom random) {
        Supplier<Object[]> own = row.ordinaryAt.get(index);
        if (own == null) own = ordinaryOfType.get(type);
        if (own != null) return own.get();
        Object value = SweepValues.ordinary(type, random);
        if (value == null && type != long.class && !type.isPrimitive()) return new Object[] {null};
        if (value == null) throw new IllegalStateException(row.name() + ": no ordinary " + type.getName());
        return new Object[] {value};
    }

    Object[] hostileOf(SweepRow row, int index, Class<?> type) {
        Supplier<Object[]> own = row.hostileAt.get(index);
        if (own == null) own = hostileOfType.get(type);
        if (own != null) return own.get();
        Object[] values = SweepValues.hostile(type);
        return values != null ? values : new Object[0];
    }
}
