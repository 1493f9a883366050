import static org.junit.jupiter.api.Assertions.*;

import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The pool lifetime sequences (PoolLifetimes), each in a child JVM of its
 * own: a fault in one must not spoil the heap for the next. A child must end
 * with no failure, no JNI warning and no sanitizer report.
 */
class PoolLifetimeTest {
    static Stream<String> sequences() {
        return PoolLifetimes.SEQUENCES.keySet().stream();
    }

    @ParameterizedTest
    @MethodSource("sequences")
    void sequenceEndsCleanly(String sequence) throws Exception {
        SweepTest.Run run = SweepTest.child(List.of("PoolLifetimes", sequence));
        List<String> broken = new ArrayList<>();
        for (String line : run.lines())
            if (SweepTest.BROKEN.matcher(line).find()) broken.add(line);
        String last = run.lines().isEmpty() ? "" : run.lines().get(run.lines().size() - 1);
        String report = String.join("\n", broken.isEmpty() ? SweepTest.tail(run.lines()) : broken);
        assertTrue(broken.isEmpty(), sequence + " broke:\n" + report);
        assertEquals(0, run.exit(), sequence + " ended with " + run.exit() + ":\n" + report);
        assertTrue(last.startsWith("LIFETIME " + sequence + ": ") && last.endsWith(" 0 failures"),
                sequence + " did not finish:\n" + report);
    }
}
