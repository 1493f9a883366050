package testhooks;

import java.util.Arrays;
import tavrin.hardware_info.HardwareInfo;

/** Prints getOpenGLProps; run in a child VM whose EGL finds no driver. */
public final class OpenGLPropsMain {
    private OpenGLPropsMain() {}

    public static void main(String[] args) {
        System.load(System.getProperty("tavrin.lib"));
        System.out.println("props " + Arrays.toString(HardwareInfo.getOpenGLProps()));
    }
}
