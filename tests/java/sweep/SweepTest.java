import static org.junit.jupiter.api.Assertions.*;

import java.io.File;
import java.io.IOException;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Every native, called as a hostile caller would, one child JVM per table
 * (*Table, one per Java class that declares natives). A child
 * must finish, report no failed call, and print no JNI warning or sanitizer
 * report. SWEEP_CALLS sets the random calls per native (20 by default) and
 * SWEEP_SEED the seed.
 */
class SweepTest {
    static final Pattern BROKEN = Pattern.compile(
            "WARNING in native method|FATAL ERROR|Warning: |ERROR: AddressSanitizer|runtime error: |^FAIL ");
    static final Path CLASSES = Path.of(System.getProperty("project.build"), "java", "classes");

    record Run(int exit, List<String> lines) {}

    static ExecutorService children;
    static final Map<String, Future<Run>> runs = new TreeMap<>();

    static Stream<String> tables() throws IOException {
        try (Stream<Path> files = Files.list(CLASSES)) {
            return files.map(p -> p.getFileName().toString()).filter(n -> n.matches("[A-Za-z0-9]+Table\\.class"))
                    .map(n -> n.substring(0, n.length() - ".class".length())).filter(SweepTest::isTable).sorted()
                    .toList().stream();
        }
    }

    static boolean isTable(String name) {
        try {
            Class<?> cls = Class.forName(name, false, SweepTest.class.getClassLoader());
            return SweepTable.class.isAssignableFrom(cls) && !Modifier.isAbstract(cls.getModifiers());
        } catch (ClassNotFoundException e) {
            return false;
        }
    }

    @BeforeAll
    static void startChildren() throws IOException {
        children = Executors.newFixedThreadPool(3);
        for (String table : tables().toList()) runs.put(table, children.submit(() -> child(table)));
    }

    @AfterAll
    static void stop() {
        children.shutdownNow();
    }

    static Run child(String table) throws Exception {
        Run run = childOnce(table);
        // Under a heavily loaded machine the display now and then refuses a
        // new connection while children start at once; that says nothing of
        // the natives, so such a child runs once more.
        if (run.lines().stream().anyMatch(l -> l.contains("Can't connect to X11 window server"))) run = childOnce(table);
        return run;
    }

    static Run childOnce(String table) throws Exception {
        String javaHome = System.getProperty("java.home");
        String seed = System.getenv().getOrDefault("SWEEP_SEED", "19");
        String calls = System.getenv().getOrDefault("SWEEP_CALLS", "20");
        List<String> command = new ArrayList<>(List.of(javaHome + "/bin/java", "-Xcheck:jni", "-Xmx512m",
                "-XX:-CreateCoredumpOnCrash", "-Djava.awt.headless=false"));
        for (String property : List.of("rastel.lib", "tavrin.lib", "quildx.lib", "gorvin.lib", "project.build"))
            command.add("-D" + property + "=" + System.getProperty(property));
        command.addAll(List.of("-cp", System.getProperty("java.class.path"), "SweepChild", table, seed,
                calls));
        File output = File.createTempFile("sweep", ".txt");
        try {
            // The child inherits the harness's environment: libjsig (and the
            // sanitizer runtime) preloaded, the display.
            Process process = new ProcessBuilder(command).redirectErrorStream(true).redirectOutput(output).start();
            if (!process.waitFor(300, TimeUnit.SECONDS)) {
                process.destroyForcibly().waitFor();
                return new Run(-1, Files.readAllLines(output.toPath()));
            }
            return new Run(process.exitValue(), Files.readAllLines(output.toPath()));
        } finally {
            output.delete();
        }
    }

    @ParameterizedTest
    @MethodSource("tables")
    void everyCallRaisesWhatItDocumentsAndTheJvmLives(String table) throws Exception {
        Run run = runs.get(table).get();
        List<String> broken = new ArrayList<>();
        String row = "(before the first row)";
        for (String line : run.lines()) {
            if (line.startsWith("ROW ")) row = line.substring(4);
            else if (BROKEN.matcher(line).find()) broken.add(line.startsWith("FAIL ") ? line : row + ": " + line);
        }
        String last = run.lines().isEmpty() ? "" : run.lines().get(run.lines().size() - 1);
        String report = String.join("\n", broken.isEmpty() ? tail(run.lines()) : broken);
        assertTrue(broken.isEmpty(), table + " broke:\n" + report);
        assertEquals(0, run.exit(), table + " ended with " + run.exit() + ":\n" + report);
        assertTrue(last.startsWith("SWEEP ") && last.endsWith(" 0 failures"), table + " did not finish:\n" + report);
    }

    /** The project's sources, as the build tree's cache names them. */
    static Path sources() throws IOException {
        Path cache = Path.of(System.getProperty("project.build"), "CMakeCache.txt");
        for (String line : Files.readAllLines(cache))
            if (line.startsWith("CMAKE_HOME_DIRECTORY:INTERNAL=")) return Path.of(line.substring(line.indexOf('=') + 1));
        throw new IllegalStateException("no source folder in " + cache);
    }

    @Test
    void everyClassThatDeclaresNativesHasATable() throws Exception {
        Set<String> swept = new TreeSet<>();
        for (String table : tables().toList())
            swept.add(((SweepTable) Class.forName(table).getDeclaredConstructor().newInstance()).swept.getName());
        Path java = sources().resolve("java");
        List<String> missing = new ArrayList<>();
        try (Stream<Path> files = Files.walk(java)) {
            for (Path file : files.filter(f -> f.toString().endsWith(".java")).toList()) {
                String name = className(file);
                Class<?> cls = Class.forName(name, false, SweepTest.class.getClassLoader());
                boolean declares = Arrays.stream(cls.getDeclaredMethods()).anyMatch(m -> Modifier.isNative(m.getModifiers()));
                if (declares && !swept.contains(name)) missing.add(name);
            }
        }
        assertTrue(missing.isEmpty(), "classes with natives and no *Table in tests/java/sweep: " + missing);
    }

    /** A source's class as its package line names it: the demo's folder holds classes of the unnamed package. */
    static String className(Path file) throws IOException {
        String simple = file.getFileName().toString().replaceAll("\\.java$", "");
        for (String line : Files.readAllLines(file)) {
            var declared = Pattern.compile("^\\s*package\\s+([\\w.]+)\\s*;").matcher(line);
            if (declared.find()) return declared.group(1) + "." + simple;
        }
        return simple;
    }

    static List<String> tail(List<String> lines) {
        return lines.subList(Math.max(0, lines.size() - 30), lines.size());
    }
}
