
import tavrin.hardware_info.HardwareInfo;

/** The hardware report: no arguments, each call gathers afresh. */
public final class HardwareInfoTable extends SweepTable {
    public HardwareInfoTable() {
        super(HardwareInfo.class);
    }

    @Override
    protected void setUp() {
        Libraries.tavrin();
    }

    @Override
    protected void rows() {
        row("getCPUInfo");
        row("getDXDiagSystemProps");
        row("getDXDiagDisplayDevicesProps");
        row("getOpenGLProps");
    }
}
