package quildx;

/** Present parameters; DeviceWindow is the component whose window the device presents to. */
public class D3DPRESENT_PARAMETERS {
    public int BackBufferWidth;
    public int BackBufferHeight;
    public int BackBufferFormat;
    public int BackBufferCount;
    public int MultiSampleType;
    public int MultiSampleQuality;
    public int SwapEffect;
    public java.awt.Component DeviceWindow;
    public boolean Windowed;
    public boolean EnableAutoDepthStencil;
    public int AutoDepthStencilFormat;
    public int Flags;
    public int FullScreen_RefreshRateInHz;
    public int PresentationInterval;
}
