package tavrin.hardware_info;

/** What tavrin can tell about the machine; every call gathers afresh. */
public final class HardwareInfo {
    private HardwareInfo() {}

    // ---- natives (tavrin/hardware_info/hardwareinfo_natives.cpp) ----
    /**
     * {logical processors per package, processors online, clock in MHz, SIMD level, vendor code,
     * model code, physical memory in MiB}.
     */
    public static native int[] getCPUInfo();

    /** Name, value, name, value, … of the diagnostics system information; null when none. */
    public static native String[] getDXDiagSystemProps();

    /** One name/value array per display device; null when there is no device list. */
    public static native String[][] getDXDiagDisplayDevicesProps();

    /** "GL_VENDOR", value, "GL_RENDERER", value, … leaving out empty values; null when OpenGL cannot be had. */
    public static native String[] getOpenGLProps();
}
