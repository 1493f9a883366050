import static org.junit.jupiter.api.Assertions.*;

import java.awt.Canvas;
import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.Graphics;
import java.awt.Point;
import java.awt.Rectangle;
import java.awt.Robot;
import java.awt.image.BufferedImage;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/** Presentation of a canvas on a real AWT window under Xvfb, read back with Robot. */
class CanvasPresentTest {
    static final int W = 160, H = 120;
    static Frame frame;
    static Canvas component;
    static Robot robot;
    static ia context;
    static c canvas;

    /** A canvas that never paints itself, so only the renderer's paints show. */
    static final class Surface extends Canvas {
        @Override public void paint(Graphics g) {}
        @Override public void update(Graphics g) {}
    }

    @BeforeAll
    static void open() throws Exception {
        EventQueue.invokeAndWait(() -> {
            frame = new Frame("present");
            frame.setUndecorated(true);
            component = new Surface();
            component.setIgnoreRepaint(true);
            component.setSize(W, H);
            frame.add(component);
            frame.pack();
            frame.setLocation(40, 30);
            frame.setVisible(true);
        });
        robot = new Robot();
        robot.waitForIdle();
        robot.delay(300);
        context = new ia();
        context.q(null, 0, 0);
        canvas = new c();
        canvas.ja(0, component, W, H);
        context.n(canvas);
    }

    @AfterAll
    static void close() throws Exception {
        context.n(null);
        canvas.o(0);
        context.o(0);
        EventQueue.invokeAndWait(() -> frame.dispose());
    }

    static int pattern(int x, int y) { return 0xFF000000 | (x * 3 & 255) << 16 | (y * 5 & 255) << 8 | (x + 2 * y) & 255; }

    static void fillBuffer(boolean withPattern) {
        int[] all = new int[W * H];
        if (withPattern) for (int y = 0; y < H; y++) for (int x = 0; x < W; x++) all[y * W + x] = pattern(x, y);
        context.xa(0, 0, W, H, all, 0, W);
    }

    static BufferedImage window() {
        robot.waitForIdle();
        robot.delay(50);
        Point at = component.getLocationOnScreen();
        return robot.createScreenCapture(new Rectangle(at.x, at.y, W, H));
    }

    /** Expected window pixel, or -1 where the window must stay black. */
    interface Expectation { int at(int x, int y); }

    static void assertWindow(Expectation expected) {
        BufferedImage shot = window();
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                int e = expected.at(x, y);
                int want = e == -1 ? 0 : e & 0xFFFFFF;
                assertEquals(Integer.toHexString(want), Integer.toHexString(shot.getRGB(x, y) & 0xFFFFFF),
                        "window pixel " + x + "," + y);
            }
    }

    static void blackWindow() {
        fillBuffer(false);
        canvas.YA(0, 0, W, H);
        assertWindow((x, y) -> -1);
    }

    @Test
    void wholeCanvasAtTheTopLeft() {
        fillBuffer(true);
        canvas.YA(0, 0, W, H);
        assertWindow(CanvasPresentTest::pattern);
    }

    @Test
    void presentTakesTheRectangleFromTheCanvasAndPaintsItAtTheCorner() {
        blackWindow();
        fillBuffer(true);
        canvas.YA(10, 20, 30, 25);
        assertWindow((x, y) -> x < 30 && y < 25 ? pattern(10 + x, 20 + y) : -1);
    }

    @Test
    void presentAtPaintsInPlaceFromRowsFurtherDown() {
        blackWindow();
        fillBuffer(true);
        canvas.e(20, 30, 50, 40, 15, 10);
        assertWindow((x, y) -> x >= 20 && x < 70 && y >= 30 && y < 70 ? pattern(x + 15, y + 10) : -1);
        canvas.e(0, 0, W, H, 0, 0);
        assertWindow(CanvasPresentTest::pattern);
    }

    @Test
    void rectanglesReachingOutsideTheCanvasPaintOnlyTheirInside() {
        blackWindow();
        fillBuffer(true);
        canvas.e(100, 90, 200, 200, 0, 0);   // runs past the right and bottom
        canvas.YA(-20, -10, 40, 30);         // starts left of and above the canvas
        canvas.YA(0, 0, -5, 10);             // negative width: nothing
        canvas.e(0, 0, 10, 10, 1000000, 0);  // source far outside: nothing
        assertWindow((x, y) -> {
            if (x >= 100 && y >= 90) return pattern(x, y);
            if (x >= 20 && x < 40 && y >= 10 && y < 30) return pattern(x - 20, y - 10);
            return -1;
        });
    }

    @Test
    void canvasesWithoutAUsableComponentPaintNothing() {
        blackWindow();
        c hidden = new c();
        hidden.ja(0, new Canvas(), W, H);  // never displayable: the surface cannot be locked
        hidden.YA(0, 0, W, H);
        hidden.e(0, 0, W, H, 0, 0);
        hidden.xa(null, W, H);
        hidden.YA(0, 0, W, H);
        hidden.o(0);
        assertThrows(NullPointerException.class, () -> hidden.YA(0, 0, 1, 1));
        context.n(canvas);
        assertWindow((x, y) -> -1);
    }
}
