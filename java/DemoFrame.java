import java.awt.Canvas;
import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.Graphics;
import java.awt.GraphicsEnvironment;
import java.awt.image.BufferedImage;
import java.nio.file.Path;

/**
 * The demo's frame: a few rectangles, a Gouraud triangle and a thick line
 * drawn into a canvas, presented in a
 * window when a display exists, and read back through the renderer into a
 * PNG file in every case.
 */
public final class DemoFrame {
    private DemoFrame() {}

    private static final int WIDTH = 320, HEIGHT = 240;

    /** A few filled rectangles: x, y, width, height, colour. */
    private static final int[][] RECTANGLES = {
        {0, 0, WIDTH, HEIGHT, 0xFF203040},
        {20, 20, 120, 80, 0xFFD04030},
        {90, 60, 160, 110, 0xFF30A050},
        {200, 30, 100, 180, 0xFF3060D0},
        {40, 150, 240, 60, 0xFFE0C040},
    };

    /** A canvas that only the renderer paints. */
    private static final class Surface extends Canvas {
        @Override public void paint(Graphics g) {}
        @Override public void update(Graphics g) {}
    }

    public static void draw(Path png) throws Exception {
        Frame window = null;
        Canvas component = null;
        if (displayExists()) {
            Frame[] made = new Frame[1];
            Canvas[] surface = new Canvas[1];
            EventQueue.invokeAndWait(() -> {
                made[0] = new Frame("rastel demo");
                surface[0] = new Surface();
                surface[0].setSize(WIDTH, HEIGHT);
                made[0].add(surface[0]);
                made[0].pack();
                made[0].setVisible(true);
            });
            window = made[0];
            component = surface[0];
            Thread.sleep(300);  // let the window map before the first paint
        }
        ia context = new ia();
        context.q(null, 0, 0);
        c canvas = new c();
        canvas.ja(0, component, WIDTH, HEIGHT);
        context.n(canvas);
        for (int[] r : RECTANGLES) {
            int[] pixels = new int[r[2] * r[3]];
            java.util.Arrays.fill(pixels, r[4]);
            context.xa(r[0], r[1], r[2], r[3], pixels, 0, r[2]);
        }
        // A Gouraud triangle and a thick line through the rasteriser.
        sa state = new sa();
        state.S(0, 0, 0, 0, 0);
        sa.f(state.nativeid, 160f, 12f, 300f, 228f, 24f, 200f, 0xFFFF2020, 0xFF20FF20, 0xFF2020FF);
        sa.I(state.nativeid, 0, 10, 230, 310, 130, 0xFFFFFFFF, 5, 0);
        state.ua(state.nativeid, 0);
        int[] frame = context.Y(0, 0, WIDTH, HEIGHT);
        if (window != null) {
            for (int i = 0; i < 20; i++) {  // a couple of seconds on screen
                canvas.YA(0, 0, WIDTH, HEIGHT);
                Thread.sleep(100);
            }
        }
        context.n(null);
        canvas.o(0);
        context.o(0);
        if (window != null) {
            Frame w = window;
            EventQueue.invokeAndWait(w::dispose);
        }
        BufferedImage image = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_RGB);
        image.setRGB(0, 0, WIDTH, HEIGHT, frame, 0, WIDTH);
        javax.imageio.ImageIO.write(image, "png", png.toFile());
        System.out.printf("frame %dx%d written to %s%s%n", WIDTH, HEIGHT, png,
                window != null ? " and presented in a window" : " (no display)");
    }

    private static boolean displayExists() {
        String display = System.getenv("DISPLAY");
        return display != null && !display.isEmpty() && !GraphicsEnvironment.isHeadless();
    }

}
