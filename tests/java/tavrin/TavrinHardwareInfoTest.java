import static org.junit.jupiter.api.Assertions.*;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import tavrin.hardware_info.HardwareInfo;
import testhooks.TavrinHooks;

/** The hardware report through the JVM: processor, OpenGL and the diagnostics provider stand-in. */
class TavrinHardwareInfoTest {
    @BeforeAll
    static void load() {
        Libraries.tavrin();
    }

    @AfterEach
    void machineTreeAgain() {
        TavrinHooks.installDxDiagTree(0);
    }

    @Test
    void processorReportIsPlausible() throws Exception {
        int[] info = HardwareInfo.getCPUInfo();
        assertEquals(7, info.length);
        assertTrue(info[1] >= 1, "processors online");
        assertTrue(info[3] >= 2, "every x86-64 processor has SSE2");
        assertTrue(info[4] >= 0 && info[4] <= 3, "vendor code");
        long memTotalKiB = 0;
        for (String line : Files.readAllLines(Path.of("/proc/meminfo"))) {
            if (line.startsWith("MemTotal:")) memTotalKiB = Long.parseLong(line.replaceAll("[^0-9]", ""));
        }
        assertEquals(memTotalKiB >> 10, info[6]);
        if (Files.readString(Path.of("/proc/cpuinfo")).contains("cpu MHz")) assertTrue(info[2] > 0, "clock");
    }

    @Test
    void openGLNamesMesaInNamedPairs() {
        String[] props = HardwareInfo.getOpenGLProps();
        assertNotNull(props);
        assertEquals(0, props.length % 2);
        List<String> names = new ArrayList<>();
        StringBuilder values = new StringBuilder();
        for (int i = 0; i < props.length; i += 2) {
            names.add(props[i]);
            assertFalse(props[i + 1].isEmpty());
            values.append(props[i + 1]).append('\n');
        }
        assertEquals(List.of("GL_VENDOR", "GL_RENDERER", "GL_VERSION", "GL_EXTENSIONS"), names);
        assertTrue(values.toString().contains("Mesa"), values.toString());
    }

    /** With EGL finding no driver there is no context, and the native returns null. */
    @Test
    void openGLIsNullWithoutADriver() throws Exception {
        String java = System.getProperty("java.home") + "/bin/java";
        ProcessBuilder builder = new ProcessBuilder(java, "-Xcheck:jni",
                "-Dtavrin.lib=" + System.getProperty("tavrin.lib"),
                "-cp", System.getProperty("java.class.path"), "testhooks.OpenGLPropsMain");
        builder.environment().put("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/tavrin-no-driver.json");
        builder.environment().remove("DISPLAY");
        builder.redirectErrorStream(true);
        Process child = builder.start();
        String out = new String(child.getInputStream().readAllBytes());
        assertEquals(0, child.waitFor(), out);
        assertEquals("props null\n", out);
    }

    @Test
    void diagnosticsSystemPropertiesAsNameValueText() {
        TavrinHooks.installDxDiagTree(1);
        assertArrayEquals(new String[] {
                "szOSEnglish", "Test OS \u00e9",
                "lOffset", "-70000",
                "dwMemory", "4000000000",
                "bWHQL", "true",
                "fScale", "UNKNOWN TYPE! 5"}, HardwareInfo.getDXDiagSystemProps());
    }

    @Test
    void diagnosticsDisplayDevicesInTheProvidersOrder() {
        TavrinHooks.installDxDiagTree(1);
        String[][] devices = HardwareInfo.getDXDiagDisplayDevicesProps();
        assertEquals(String[][].class, devices.getClass());
        assertArrayEquals(new String[][] {
                {"szDescription", "first adapter"},
                {"szDescription", "second adapter", "dwWidth", "1280"}}, devices);
    }

    @Test
    void diagnosticsAreNullWithoutAProvider() {
        TavrinHooks.installDxDiagTree(2);
        assertNull(HardwareInfo.getDXDiagSystemProps());
        assertNull(HardwareInfo.getDXDiagDisplayDevicesProps());
    }

    @Test
    void diagnosticsOfThisMachineNameItsSystem() {
        String[] props = HardwareInfo.getDXDiagSystemProps();
        assertNotNull(props);
        assertEquals("szOSEnglish", props[0]);
        assertTrue(props[1].startsWith("Linux "), props[1]);
    }
}
