package quildx;

/** Pixel-shader 2.0 capabilities. */
public class D3DPSHADERCAPS2_0 {
    public int Caps;
    public int DynamicFlowControlDepth;
    public int NumTemps;
    public int StaticFlowControlDepth;
    public int NumInstructionSlots;
}
