
import java.lang.reflect.Method;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.function.Supplier;

/**
 * One native of the swept class: what it may raise, the values that replace
 * the built-in ones at some positions, and what it must leave untouched.
 */
public final class SweepRow {
    /** Checks what a call must leave untouched: prepare before, report after (null when intact). */
    public interface Guard {
        void prepare(Object[] args);
        String check(Object[] args, Object result, Throwable thrown);
    }

    /** Checks a call's result or exception against what the native documents; null when it holds. */
    public interface Outcome {
        String check(Object[] args, Object result, Throwable thrown);
    }

    final Method method;
    final Set<Class<? extends Throwable>> allowed = new HashSet<>();
    final Map<Integer, Supplier<Object[]>> ordinaryAt = new HashMap<>();
    final Map<Integer, Supplier<Object[]>> hostileAt = new HashMap<>();
    Guard guard;
    Outcome outcome;

    SweepRow(Method method, Set<Class<? extends Throwable>> allowed) {
        this.method = method;
        this.allowed.addAll(allowed);
    }

    /** Further exception classes the native documents (matched exactly). */
    @SafeVarargs
    public final SweepRow allows(Class<? extends Throwable>... kinds) {
        for (Class<? extends Throwable> kind : kinds) allowed.add(kind);
        return this;
    }

    /** Exactly these exception classes, none of the table's. */
    @SafeVarargs
    public final SweepRow only(Class<? extends Throwable>... kinds) {
        allowed.clear();
        for (Class<? extends Throwable> kind : kinds) allowed.add(kind);
        return this;
    }

    /** The ordinary values at a parameter position, made afresh for each call. */
    public SweepRow at(int index, Supplier<Object[]> ordinary) {
        ordinaryAt.put(index, ordinary);
        return this;
    }

    /** The hostile values at a parameter position, in place of the built-in kinds. */
    public SweepRow hostileAt(int index, Supplier<Object[]> hostile) {
        hostileAt.put(index, hostile);
        return this;
    }

    public SweepRow guard(Guard guard) {
        this.guard = guard;
        return this;
    }

    public SweepRow outcome(Outcome outcome) {
        this.outcome = outcome;
        return this;
    }

    String name() {
        return method.getDeclaringClass().getName() + "." + method.getName();
    }
}
