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
 * Loads the four libraries and reports, for each, how many natives that the
 * Java fixture classes declare it exports under their JNI names. Then runs the
 * software renderer's demo scene (DemoFrame: presented on a window when a
 * display exists, the last frame always written to a PNG file, by default
 * demo-frame.png in the build folder).
 */
public final class Demo {
    private static final String[] LIBRARIES = {"rastel", "tavrin", "quildx", "gorvin"};

    public static void main(String[] args) throws Exception {
        Path classes = Path.of(System.getProperty("project.build"), "java", "classes");
        List<Class<?>> fixtures = fixtureClasses(classes);
        for (String library : LIBRARIES) {
            Path path = Path.of(System.getProperty(library + ".lib"));
            if (library.equals("quildx") || library.equals("gorvin")) System.load(System.getProperty("tavrin.lib"));
            System.load(path.toString());
            Set<String> exported = ElfSymbols.defined(path);
            int declared = 0, bound = 0;
            for (Class<?> c : fixtures) {
                if (!libraryOf(c).equals(library)) continue;
                for (Method m : c.getDeclaredMethods()) {
                    if (!Modifier.isNative(m.getModifiers())) continue;
                    declared++;
                    if (exported.contains(JniNames.shortName(m)) || exported.contains(JniNames.longName(m))) bound++;
                }
            }
            System.out.printf(Locale.ROOT, "%s: %d of %d declared natives bound%n", library, bound, declared);
        }
        DemoFrame.run(args, Path.of(System.getProperty("project.build"), "demo-frame.png"));
    }

    static String libraryOf(Class<?> c) {
        String name = c.getName();
        if (name.startsWith("tavrin.")) return "tavrin";
        if (name.startsWith("quildx.")) return "quildx";
        if (name.startsWith("korvane3.graphics2.hw.")) return "gorvin";
        return c.getPackageName().isEmpty() ? "rastel" : "";
    }

    private static List<Class<?>> fixtureClasses(Path root) throws IOException {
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
