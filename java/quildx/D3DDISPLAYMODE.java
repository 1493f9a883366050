package quildx;

/** An adapter's display mode. */
public class D3DDISPLAYMODE {
    public int Width;
    public int Height;
    public int RefreshRate;
    public int Format;
}
