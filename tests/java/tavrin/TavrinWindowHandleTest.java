import static org.junit.jupiter.api.Assertions.*;

import java.awt.Canvas;
import java.awt.EventQueue;
import java.awt.Frame;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import org.junit.jupiter.api.Test;
import testhooks.TavrinHooks;

/** getWindowHandle through JAWT on the X server the test runs under. */
class TavrinWindowHandleTest {
    @Test
    void shownCanvasGivesItsOwnXWindow() throws Exception {
        Frame frame = new Frame("tavrin window handle");
        Canvas canvas = new Canvas();
        canvas.setSize(123, 45);
        try {
            EventQueue.invokeAndWait(() -> {
                frame.add(canvas);
                frame.pack();
                frame.setVisible(true);
            });
            long handle = TavrinHooks.windowHandle(canvas);
            assertNotEquals(0, handle);
            assertEquals(TavrinHooks.jawtDrawable(canvas), handle);
            // The X server knows the id as a window of the canvas's size.
            assertArrayEquals(new int[] {123, 45}, TavrinHooks.windowSize(handle));
            // Asking again, with every lock released in between, gives the same window.
            assertEquals(handle, TavrinHooks.windowHandle(canvas));
        } finally {
            EventQueue.invokeAndWait(frame::dispose);
        }
    }

    @Test
    void undisplayedComponentGivesZeroAndLeavesTheAwtUnlocked() throws Exception {
        Canvas canvas = new Canvas();
        assertEquals(0, TavrinHooks.windowHandle(canvas));
        // Were the AWT lock still held, the event thread could not run this.
        boolean[] ran = {false};
        EventQueue.invokeAndWait(() -> {
            Frame frame = new Frame();
            frame.addNotify();
            frame.dispose();
            ran[0] = true;
        });
        assertTrue(ran[0]);
        assertEquals(0, TavrinHooks.windowHandle(null));
    }

    /** Headless, or not headless but with no X server to reach: no window, no crash, no exception. */
    @ParameterizedTest
    @ValueSource(strings = {"true", "false"})
    void withoutADisplayTheHandleIsZero(String headless) throws Exception {
        String java = System.getProperty("java.home") + "/bin/java";
        ProcessBuilder builder = new ProcessBuilder(java, "-Xcheck:jni", "-Djava.awt.headless=" + headless,
                "-Dproject.build=" + System.getProperty("project.build"),
                "-Dtavrin.lib=" + System.getProperty("tavrin.lib"),
                "-cp", System.getProperty("java.class.path"), "testhooks.WindowHandleMain");
        builder.environment().remove("DISPLAY");
        builder.redirectErrorStream(true);
        Process child = builder.start();
        String out = new String(child.getInputStream().readAllBytes());
        assertEquals(0, child.waitFor(), out);
        assertEquals("handle 0\n", out);
    }
}
