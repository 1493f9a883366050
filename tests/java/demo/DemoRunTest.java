import static org.junit.jupiter.api.Assertions.*;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The demo as scripts/demo.sh runs it, for two frames on the suite's virtual
 * display: it binds every declared native, presents, reports each stage and
 * writes a frame that is not one flat colour.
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
            assertTrue(report.matches("(?s).*" + library + ": \\d+ of \\d+ declared natives bound.*"), library);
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
}
