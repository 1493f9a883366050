import static org.junit.jupiter.api.Assertions.*;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Locale;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The demo as scripts/demo.sh runs it, for two frames on the suite's virtual
 * display: it binds every JNI native, names the natives left to native
 * callers, presents, reports each stage and writes a frame that is not one
 * flat colour.
 */
class DemoRunTest {
    @Test
    void twoFramesOnAWindowEndCleanlyAndWriteTheFrame(@TempDir Path dir) throws Exception {
        Path png = dir.resolve("frame.png");
        ByteArrayOutputStream captured = new ByteArrayOutputStream();
        PrintStream out = System.out;
        System.setOut(new PrintStream(captured, true, "UTF-8"));
        try {
            Demo.main(new String[] {"--frames", "2", "--out", png.toString()});
        } finally {
            System.setOut(out);
        }
        String report = captured.toString("UTF-8");
        out.print(report);
        for (String library : new String[] {"rastel", "tavrin", "quildx", "gorvin"}) {
            Matcher line =
                    Pattern.compile("(?m)^" + library + ": (\\d+) of (\\d+) JNI natives bound(.*)$").matcher(report);
            assertTrue(line.find(), library);
            assertEquals(line.group(2), line.group(1), library + ": every JNI native bound");
            assertEquals(library.equals("rastel") ? " (ga.m and j.A are C++ exports for native callers)" : "",
                    line.group(3), library);
        }
        assertTrue(report.contains("frames: 2 drawn at 1024x768, presented in a window"), report);
        assertTrue(report.matches("(?s).*frame time: median \\d+\\.\\d\\d ms.*"), report);
        assertTrue(report.matches("(?s).*cost per frame:( [\\w ]+ \\d+\\.\\d\\d ms)+\n.*"), report);
        assertTrue(report.contains("picked at (" + DemoScene.CURSOR[0] + ", " + DemoScene.CURSOR[1] + "): sphere"),
                report);
        BufferedImage image = javax.imageio.ImageIO.read(Files.newInputStream(png));
        assertEquals(DemoScene.WIDTH, image.getWidth());
        assertEquals(DemoScene.HEIGHT, image.getHeight());
        int[] pixels = image.getRGB(0, 0, DemoScene.WIDTH, DemoScene.HEIGHT, null, 0, DemoScene.WIDTH);
        assertTrue(java.util.Arrays.stream(pixels).distinct().count() > 100, "a frame with detail");
    }

    @Test
    void nativeCallerExportsAreExcusedOnlyWhereTheLibraryDefinesThem() throws Exception {
        List<Class<?>> fixtures = Demo.fixtureClasses(Path.of(System.getProperty("project.build"), "java", "classes"));
        long rastelNatives = fixtures.stream()
                .filter(c -> Demo.libraryOf(c).equals("rastel"))
                .flatMap(c -> java.util.Arrays.stream(c.getDeclaredMethods()))
                .filter(m -> java.lang.reflect.Modifier.isNative(m.getModifiers()))
                .count();
        assertEquals(String.format(Locale.ROOT,
                             "rastel: %d of %d JNI natives bound (ga.m and j.A are C++ exports for native callers)",
                             rastelNatives - 2, rastelNatives - 2),
                Demo.bindingReport("rastel", Path.of(System.getProperty("rastel.lib")), fixtures));
        // Read against a library that defines none of them, rastel's natives are all
        // missing, the two native-caller ones included.
        assertEquals(String.format(Locale.ROOT, "rastel: 0 of %d JNI natives bound", rastelNatives),
                Demo.bindingReport("rastel", Path.of(System.getProperty("tavrin.lib")), fixtures));
    }
}
