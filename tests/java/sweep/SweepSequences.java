import java.util.LinkedHashMap;
import java.util.Map;

/**
 * Lifetime sequences: natives called in an order a Java program may use,
 * where a callback or an earlier call takes away or changes what a native
 * is working on. Each sequence runs alone in a child JVM (a fault may damage
 * the heap for whatever runs after it) and is judged like a table's child:
 * it must finish, print no JNI warning or sanitizer report, and throw
 * nothing (a sequence checks what it expects by throwing).
 */
public abstract class SweepSequences {
    /** One sequence; it throws when the natives did not do what it expects. */
    public interface Sequence {
        void run() throws Exception;
    }

    private final Map<String, Sequence> declared = new LinkedHashMap<>();

    /** Declares the sequences with sequence(name, body). */
    protected abstract void sequences();

    protected final void sequence(String name, Sequence body) {
        if (name.contains(".") || declared.put(name, body) != null)
            throw new IllegalStateException("bad or repeated sequence name " + name);
    }

    /** Name to body, in declaration order. */
    final Map<String, Sequence> declared() {
        if (declared.isEmpty()) sequences();
        return declared;
    }
}
