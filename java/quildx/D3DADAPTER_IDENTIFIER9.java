package quildx;

/** An adapter's identity. */
public class D3DADAPTER_IDENTIFIER9 {
    public String Driver;
    public String Description;
    public String DeviceName;
    public long DriverVersion;
    public int VendorID;
    public int DeviceID;
    public int SubSysID;
    public int Revision;
    public int WHQLLevel;
}
