import java.io.IOException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import java.util.stream.Stream;

/**
 * Loads the four libraries and reports, for each, how many of the natives that
 * the Java fixture classes declare it exports under their JNI names, naming the
 * few it exports as C++ functions for native callers instead. Then runs the
 * software renderer's demo scene (DemoFrame: presented on a window when a
 * display exists, the last frame always written to a PNG file, by default
 * demo-frame.png in the build folder).
 */
public final class Demo {
    private static final String[] LIBRARIES = {"rastel", "tavrin", "quildx", "gorvin"};

    /**
     * Natives a fixture declares that the library deliberately exports as C++
     * functions (the name carries the parameter types) for native callers, so
     * the JVM never binds them. Kept explicit so that a JNI native that lost its
     * extern "C" still counts as missing.
     */
    static final List<String> NATIVE_CALLER_EXPORTS = List.of("ga.m", "j.A");

    public static void main(String[] args) throws Exception {
        Path classes = Path.of(System.getProperty("project.build"), "java", "classes");
        List<Class<?>> fixtures = fixtureClasses(classes);
        for (String library : LIBRARIES) {
            Path path = Path.of(System.getProperty(library + ".lib"));
            if (library.equals("quildx") || library.equals("gorvin")) System.load(System.getProperty("tavrin.lib"));
            System.load(path.toString());
            System.out.println(bindingReport(library, path, fixtures));
        }
        DemoFrame.run(args, Path.of(System.getProperty("project.build"), "demo-frame.png"));
    }

    /**
     * "library: B of N JNI natives bound", where N leaves out the declared
     * natives the library's file defines as native-caller C++ exports, which
     * the line then names.
     */
    static String bindingReport(String library, Path file, List<Class<?>> fixtures) throws IOException {
        Set<String> defined = ElfSymbols.defined(file);
        int jniNatives = 0, bound = 0;
        List<String> cppExports = new ArrayList<>();
        for (Class<?> c : fixtures) {
            if (!libraryOf(c).equals(library)) continue;
            for (Method m : c.getDeclaredMethods()) {
                if (!Modifier.isNative(m.getModifiers())) continue;
                String shortName = JniNames.shortName(m);
                if (defined.contains(shortName) || defined.contains(JniNames.longName(m))) {
                    jniNatives++;
                    bound++;
                } else if (NATIVE_CALLER_EXPORTS.contains(c.getName() + "." + m.getName())
                        && definesCppFunction(defined, shortName)) {
                    cppExports.add(c.getName() + "." + m.getName());
                } else {
                    jniNatives++;
                }
            }
        }
        String line = String.format(Locale.ROOT, "%s: %d of %d JNI natives bound", library, bound, jniNatives);
        if (cppExports.isEmpty()) return line;
        cppExports.sort(null);
        String names = cppExports.size() == 1
                ? cppExports.get(0)
                : String.join(", ", cppExports.subList(0, cppExports.size() - 1)) + " and "
                        + cppExports.get(cppExports.size() - 1);
        return line + " (" + names + (cppExports.size() == 1 ? " is a C++ export" : " are C++ exports")
                + " for native callers)";
    }

    /** Whether a global C++ function {@code name} is defined: mangled, "_Z", length, name, parameter types. */
    private static boolean definesCppFunction(Set<String> defined, String name) {
        String prefix = "_Z" + name.length() + name;
        for (String symbol : defined) {
            if (symbol.startsWith(prefix)) return true;
        }
        return false;
    }

    static String libraryOf(Class<?> c) {
        String name = c.getName();
        if (name.startsWith("tavrin.")) return "tavrin";
        if (name.startsWith("quildx.")) return "quildx";
        if (name.startsWith("korvane3.graphics2.hw.")) return "gorvin";
        return c.getPackageName().isEmpty() ? "rastel" : "";
    }

    static List<Class<?>> fixtureClasses(Path root) throws IOException {
        List<Class<?>> found = new ArrayList<>();
        try (Stream<Path> files = Files.walk(root)) {
            for (Path f : (Iterable<Path>) files::iterator) {
                String rel = root.relativize(f).toString();
                if (!rel.endsWith(".class") || rel.contains("$")) continue;
                String name = rel.substring(0, rel.length() - 6).replace('/', '.');
                if (name.endsWith("Test") || name.startsWith("testhooks.")) continue;
                try {
                    found.add(Class.forName(name, false, Demo.class.getClassLoader()));
                } catch (LinkageError | ClassNotFoundException e) {
                    // not a loadable fixture (a test helper depending on JUnit)
                }
            }
        }
        return found;
    }
}
