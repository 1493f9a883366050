import static org.junit.jupiter.api.Assertions.*;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * Hardware faults inside the renderer's natives, each case in a fresh JVM
 * (CrashChild), launched with libjsig preloaded as the harness
 * does, or plainly, where HotSpot's JNI checker reports once per signal that
 * its handler was replaced.
 */
class CrashDumpTest {
    @TempDir Path work;

    static final String NATIVE_ERROR = "caught korvane3.graphics2.NativeError ";
    static final String SYSTEM_EXCEPTION = "caught java.lang.RuntimeException System exception occured";
    static final Pattern DUMP_NAME = Pattern.compile("[0-9a-f]{8}(-[0-9a-f]{4}){2}(-[0-9a-f]{8}){2}\\.dmp");
    static final Pattern PLAIN_LAUNCH_WARNING = Pattern.compile(
            "Warning: SIG(SEGV|BUS|FPE|ILL) handler modified!|Signal Handlers:|\\s+SIG[A-Z0-9]+: .*"
            + "|\\s+\\*\\*\\* (Handler was modified!|Expected: .*)|Consider using jsig library\\.");

    record Run(int exit, List<String> out, List<String> err) {
        String describe() { return "exit " + exit + "\nstdout:\n" + String.join("\n", out) + "\nstderr:\n" + String.join("\n", err); }
    }

    Run child(boolean jsig, Object tmpdir, String... args) throws Exception {
        String javaHome = System.getProperty("java.home");
        List<String> command = new ArrayList<>(List.of(javaHome + "/bin/java", "-Xcheck:jni",
                "-XX:-CreateCoredumpOnCrash", "-XX:ErrorFile=" + work.resolve("hs_err.log"),
                "-Drastel.lib=" + System.getProperty("rastel.lib"), "-Djava.io.tmpdir=" + tmpdir,
                "-cp", System.getProperty("java.class.path"), "CrashChild"));
        command.addAll(List.of(args));
        File out = work.resolve("out.txt").toFile();
        File err = work.resolve("err.txt").toFile();
        ProcessBuilder builder = new ProcessBuilder(command).redirectOutput(out).redirectError(err);
        // The sanitizer build's runtime (JVM_PRELOAD) must come first in every JVM that loads its libraries.
        List<String> preload = new ArrayList<>();
        String sanitizer = System.getenv("JVM_PRELOAD");
        if (sanitizer != null && !sanitizer.isEmpty()) preload.add(sanitizer);
        if (jsig) preload.add(javaHome + "/lib/libjsig.so");
        if (preload.isEmpty()) builder.environment().remove("LD_PRELOAD");
        else builder.environment().put("LD_PRELOAD", String.join(":", preload));
        Process process = builder.start();
        if (!process.waitFor(60, TimeUnit.SECONDS)) {
            process.destroyForcibly().waitFor();
            fail("the child JVM did not finish: " + Files.readAllLines(out.toPath()));
        }
        // HotSpot prints its warnings on standard output; a plain launch may show
        // exactly those, and nothing else may appear on standard error.
        List<String> lines = Files.readAllLines(out.toPath());
        if (!jsig) lines = lines.stream().filter(l -> !PLAIN_LAUNCH_WARNING.matcher(l).matches()).toList();
        Run run = new Run(process.exitValue(), lines, Files.readAllLines(err.toPath()));
        for (String line : run.err()) {
            assertTrue(!jsig && PLAIN_LAUNCH_WARNING.matcher(line).matches(), "unexpected on stderr: " + line + "\n" + run.describe());
        }
        assertEquals(0, run.exit(), run.describe());
        return run;
    }

    static Path folder(Path path) throws IOException {
        return Files.createDirectories(path);
    }

    static long files(Path folder) throws IOException {
        try (Stream<Path> s = Files.list(folder)) { return s.count(); }
    }

    static String tool(String name) {
        return System.getProperty("project.build") + "/_deps/minidump/bin/linux-x64/" + name;
    }

    /** The tool's standard output. minidump_dump exits with 1 for the streams only Windows writes. */
    static String runTool(String... command) throws Exception {
        Process p = new ProcessBuilder(command).redirectError(ProcessBuilder.Redirect.DISCARD).start();
        String out = new String(p.getInputStream().readAllBytes());
        assertTrue(p.waitFor(30, TimeUnit.SECONDS));
        return out;
    }

    /** The dump holds the faulting thread's exception record, and that thread stopped inside the renderer. */
    static void assertDumpOfRendererFault(String path) throws Exception {
        String dump = runTool(tool("minidump_dump"), path);
        assertTrue(dump.contains("MDException"), "no exception stream");
        assertTrue(dump.matches("(?s).*exception_record\\.exception_code\\s+= 0xb\\n.*"), "not a SIGSEGV");
        String walk = runTool(tool("minidump_stackwalk"), "-m", path);
        Matcher crash = Pattern.compile("(?m)^Crash\\|SIGSEGV /SEGV_MAPERR\\|0x[0-9a-f]+\\|(\\d+)$").matcher(walk);
        assertTrue(crash.find(), walk);
        assertTrue(walk.contains("\n" + crash.group(1) + "|0|librastel.so|"), "the crashed thread's top frame is not in librastel.so");
    }

    /** The three lines of a translated fault on the creating thread; returns the dump's path. */
    static String assertNativeError(List<String> lines, int at, Object tmpdir) {
        String throwing = lines.get(at);
        assertTrue(throwing.startsWith("Throwing: "), throwing);
        String path = throwing.substring("Throwing: ".length());
        assertEquals(NATIVE_ERROR + path, lines.get(at + 1));
        String prefix = tmpdir + "/";
        assertTrue(path.startsWith(prefix), path);
        assertTrue(DUMP_NAME.matcher(path.substring(prefix.length())).matches(), path);
        return path;
    }

    @ParameterizedTest
    @ValueSource(strings = {"jsig", "plain", "long folder", "trailing slash"})
    void faultOnTheCreatingThreadWritesAMinidumpAndRaisesNativeError(String kind) throws Exception {
        Path dumps = folder(work.resolve("dumps"));
        String tmpdir = dumps.toString();
        if (kind.equals("long folder")) {
            // longer than any fixed path buffer of 260 characters
            dumps = folder(dumps.resolve("a".repeat(120)).resolve("b".repeat(120)).resolve("c".repeat(60)));
            tmpdir = dumps.toString();
        } else if (kind.equals("trailing slash")) {
            tmpdir = dumps + "/";
        }
        Run run = child(!kind.equals("plain"), tmpdir, "dump");
        assertEquals(3, run.out().size(), run.describe());
        String path = assertNativeError(run.out(), 0, tmpdir);
        assertEquals("done", run.out().get(2));

        Path file = Path.of(path);
        assertTrue(Files.isRegularFile(file), path);
        assertEquals(1, files(dumps));
        assertEquals("rw-------", PosixFilePermissions.toString(Files.getPosixFilePermissions(file)));
        assertDumpOfRendererFault(path);
    }

    @Test
    void aFaultOnAnotherThreadIsASystemExceptionWithoutADump() throws Exception {
        Path dumps = folder(work.resolve("dumps"));
        Run run = child(true, dumps, "otherthread");
        assertEquals(List.of(SYSTEM_EXCEPTION, "done"), run.out());
        assertEquals(0, files(dumps));
    }

    @Test
    void aDumpThatCannotBeWrittenStillRaisesNativeErrorWithItsPath() throws Exception {
        Path missing = work.resolve("missing");
        Run run = child(true, missing, "dump");
        String path = assertNativeError(run.out(), 0, missing);
        assertFalse(Files.exists(Path.of(path)));
        assertFalse(Files.exists(missing));
    }

    @ParameterizedTest
    @ValueSource(booleans = {true, false})
    void theJvmKeepsWorkingAfterInstallationAndTranslatedFaults(boolean jsig) throws Exception {
        Path dumps = folder(work.resolve("dumps"));
        Run run = child(jsig, dumps, "jvmworks");
        List<String> out = run.out();
        assertEquals(105, out.size(), run.describe());
        assertEquals("java 50000 50000 true", out.get(0));
        for (int i = 1; i <= 100; i++) assertEquals(SYSTEM_EXCEPTION, out.get(i));
        assertNativeError(out, 101, dumps);
        assertEquals("java 50000 50000 true", out.get(103));
        assertEquals("done", out.get(104));
        assertEquals(1, files(dumps));
    }

    @ParameterizedTest
    @ValueSource(booleans = {true, false})
    void dumpsWrittenWhileAnotherThreadAllocatesAndThrowsComplete(boolean jsig) throws Exception {
        Path dumps = folder(work.resolve("dumps"));
        Run run = child(jsig, dumps, "busy");
        List<String> out = run.out();
        assertEquals(9, out.size(), run.describe());
        for (int i = 0; i < 3; i++) assertNativeError(out, 2 * i, dumps);
        assertEquals(List.of("busy true", "busy true", "done"), out.subList(6, 9));
        assertEquals(3, files(dumps));
    }

    @Test
    void theHandlerLivesFromTheFirstContextToTheLastAndKeepsTheFirstFolder() throws Exception {
        Path first = folder(work.resolve("first"));
        Path second = folder(work.resolve("second"));
        Run run = child(true, first, "lifecycle", second.toString());
        List<String> out = run.out();
        assertEquals(6, out.size(), run.describe());
        assertNativeError(out, 0, first);
        assertEquals(SYSTEM_EXCEPTION, out.get(2));
        assertNativeError(out, 3, first);
        assertEquals("done", out.get(5));
        assertEquals(2, files(first));
        assertEquals(0, files(second));
    }
}
