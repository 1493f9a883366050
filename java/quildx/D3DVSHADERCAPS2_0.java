package quildx;

/** Vertex-shader 2.0 capabilities. */
public class D3DVSHADERCAPS2_0 {
    public int Caps;
    public int DynamicFlowControlDepth;
    public int NumTemps;
    public int StaticFlowControlDepth;
}
