package testhooks;

import java.awt.Canvas;

/** Prints getWindowHandle of a fresh canvas; run in a child VM without a display. */
public final class WindowHandleMain {
    private WindowHandleMain() {}

    public static void main(String[] args) {
        System.out.println("handle " + TavrinHooks.windowHandle(new Canvas()));
    }
}
