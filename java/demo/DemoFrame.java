import java.awt.Canvas;
import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.Graphics;
import java.awt.GraphicsEnvironment;
import java.awt.image.BufferedImage;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;

/**
 * Runs the demo scene along its camera path: presents every frame on a
 * window when a display exists, writes the last frame to a PNG file, and
 * prints what was drawn and what it cost.
 *
 * Arguments: [--frames N] [--out file.png] [--no-window].
 */
final class DemoFrame {
    private DemoFrame() {}

    static final int DEFAULT_FRAMES = 48;

    /** A canvas that only the renderer paints. */
    private static final class Surface extends Canvas {
        @Override public void paint(Graphics g) {}
        @Override public void update(Graphics g) {}
    }

    static void run(String[] args, Path defaultPng) throws Exception {
        int frames = DEFAULT_FRAMES;
        Path png = defaultPng;
        boolean window = displayExists();
        for (int i = 0; i < args.length; i++) {
            switch (args[i]) {
                case "--frames" -> frames = Integer.parseInt(args[++i]);
                case "--out" -> png = Path.of(args[++i]);
                case "--no-window" -> window = false;
                default -> throw new IllegalArgumentException("unknown argument " + args[i]
                        + " (expected --frames N, --out file.png, --no-window)");
            }
        }
        if (frames < 1) throw new IllegalArgumentException("--frames needs at least 1");
        Frame frame = window ? openWindow() : null;
        Canvas component = frame != null ? (Canvas) frame.getComponent(0) : null;
        long[] nanos = new long[frames];
        int[] last;
        List<String> picked;
        long[] stageNanos;
        java.util.Set<DemoPart.Stage> stages = java.util.EnumSet.noneOf(DemoPart.Stage.class);
        try (DemoScene scene = DemoScene.standard(component, frames)) {
            for (int f = 0; f < frames; f++) {
                long start = System.nanoTime();
                scene.draw(f);
                nanos[f] = System.nanoTime() - start;
                if (frame != null) {
                    scene.present();
                    Thread.sleep(Math.max(0, 40 - nanos[f] / 1_000_000));  // about 25 frames a second on screen
                }
            }
            last = scene.pixels();
            picked = scene.pick(DemoScene.CURSOR[0], DemoScene.CURSOR[1]);
            stageNanos = scene.stageNanos;
            for (DemoPart part : scene.parts()) stages.add(part.stage());
        } finally {
            if (frame != null) EventQueue.invokeAndWait(frame::dispose);
        }
        long[] sorted = nanos.clone();
        Arrays.sort(sorted);
        // The report reads the same in every locale: decimal points, ASCII digits.
        System.out.printf(Locale.ROOT, "frames: %d drawn at %dx%d%s%n", frames, DemoScene.WIDTH, DemoScene.HEIGHT,
                frame != null ? ", presented in a window" : " (no window)");
        System.out.printf(Locale.ROOT, "frame time: median %.2f ms%n", sorted[frames / 2] / 1e6);
        StringBuilder cost = new StringBuilder("cost per frame:");
        for (DemoPart.Stage s : stages) {
            cost.append(String.format(Locale.ROOT, " %s %.2f ms", s.label, stageNanos[s.ordinal()] / 1e6 / frames));
        }
        System.out.println(cost);
        System.out.printf(Locale.ROOT, "picked at (%d, %d): %s%n", DemoScene.CURSOR[0], DemoScene.CURSOR[1],
                picked.isEmpty() ? "nothing" : String.join(", ", picked));
        BufferedImage image = new BufferedImage(DemoScene.WIDTH, DemoScene.HEIGHT, BufferedImage.TYPE_INT_RGB);
        image.setRGB(0, 0, DemoScene.WIDTH, DemoScene.HEIGHT, last, 0, DemoScene.WIDTH);
        javax.imageio.ImageIO.write(image, "png", png.toFile());
        System.out.printf(Locale.ROOT, "last frame written to %s%n", png);
    }

    private static Frame openWindow() throws Exception {
        Frame[] made = new Frame[1];
        EventQueue.invokeAndWait(() -> {
            made[0] = new Frame("rastel demo");
            Surface surface = new Surface();
            surface.setSize(DemoScene.WIDTH, DemoScene.HEIGHT);
            made[0].add(surface);
            made[0].setResizable(false);
            made[0].pack();
            made[0].setVisible(true);
        });
        Thread.sleep(300);  // let the window map before the first paint
        return made[0];
    }

    private static boolean displayExists() {
        String display = System.getenv("DISPLAY");
        return display != null && !display.isEmpty() && !GraphicsEnvironment.isHeadless();
    }
}
